#pragma once

// This folder, on QtCore alone, holds the program's errors (SysUtils.h),
// decoding bytes in their encoding (TextDecoding.h) and reading a text file whole (here).
//
// Reading a whole text file for display. The file is opened read-only without blocking,
// only a regular file is accepted (a FIFO, a directory or a device under the name gives an
// error instead of a hang), and a shared advisory lock is held while it is read, so a file
// that a writer holds locked is refused. The bytes are decoded as TextDecoding.h says.

#include <QString>

// Larger files are refused: no reading is that long, and showing one would stall the window.
inline constexpr qint64 MaxTextFileSize = 64 * 1024 * 1024;

// Throws EFOpenError naming the file's full path and the reason.
QString loadTextFile(const QString &fileName);
