#pragma once
// The picture reader's reasons as the window shows them: in Chinese whatever the locale.
// Under a Chinese locale the reader gives them so itself, with their details; otherwise the
// window words them by their kind.

#include "UnreadablePicture.h"

#include <QString>

namespace fingers {

QString chineseReason(const classify::UnreadablePicture &unreadable);

// For a failure outside the reader's own reasons (`what` as the exception gave it).
QString chineseFailure(const char *what);

// For a network of the classifier's that is missing or damaged (`reason` as
// classify::networkFailure words it): the installation is at fault, not the picture.
QString chineseNetworkFailure(const char *reason);

// For a file whose name is not UTF-8, which the window cannot open by it.
QString chineseUnreadableName();

// For a picture too large for the memory there is.
QString chineseOutOfMemory();

} // namespace fingers
