#pragma once
// The picture reader's reasons as the window shows them: in Chinese whatever the locale.
// Under a Chinese locale the reader gives them so itself; otherwise they come in English.

#include <QString>

#include <string>

namespace fingers {

QString chineseReason(const std::string &reason);

} // namespace fingers
