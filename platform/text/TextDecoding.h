#pragma once

// Decoding of text files. A leading byte-order mark chooses the encoding and is not part of
// the text: EF BB BF for UTF-8, FF FE for UTF-16 little-endian, FE FF for UTF-16
// big-endian. Without one, the bytes are in the locale's character set. Bytes that are
// not valid in their encoding become U+FFFD, never dropped. CR, LF and CR LF all become
// one line break ('\n').

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// The character set of the current locale (nl_langinfo(CODESET)), e.g. "UTF-8" or "GB18030".
QByteArray localeCodeset();

QString decodeText(QByteArrayView bytes, const QByteArray &codeset = localeCodeset());

// Text that comes from the system, such as an error reason or a file path: it is in the
// locale's character set, whatever that is, with no byte-order mark and lines kept as given.
QString decodeSystemText(QByteArrayView bytes, const QByteArray &codeset = localeCodeset());
