#pragma once
// The picture reader's reasons, in English, as the user reads them: in Chinese.

#include <QString>

#include <string>

namespace fingers {

QString chineseReason(const std::string &reason);

} // namespace fingers
