#pragma once

// Reading files made up for the benchmarks: UTF-8 with a byte-order mark, Chinese
// paragraphs of a real reading's length with a blank line between them, as the shipped
// readings are written, repeated until the file reaches the asked size.

#include <QString>

// Writes "<code>.txt" of about `bytes` bytes into the current working directory; `variant`
// shifts the paragraph order, so that two files of one size differ.
void writeReadingFile(const QString &code, qint64 bytes, int variant);
