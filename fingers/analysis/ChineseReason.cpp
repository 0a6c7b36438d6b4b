#include "ChineseReason.h"

#include <cerrno>
#include <cstring>
#include <utility>

namespace fingers {

QString chineseReason(const std::string &reason)
{
    // Under a Chinese locale the reader's catalogue has already translated it.
    const QString given = QString::fromStdString(reason);
    for (const QChar letter : given)
        if (letter.script() == QChar::Script_Han)
            return given;
    // The reader's own texts, matched by the words that set them apart.
    static const std::pair<const char *, const char *> known[] = {
        {"folder", "这是一个文件夹，不是图片"},
        {"not a regular file", "这不是普通文件"},
        {"empty file", "文件是空的"},
        {"larger than 512 MiB", "文件太大（超过 512 MiB）"},
        {"no pixels", "图片没有像素"},
        {"megapixels", "图片太大（超过 1 亿像素）"},
        {"not a PNG", "这不是图片文件，或是不支持的格式（支持 JPEG、PNG、WebP、HEIC、TIFF、BMP）"},
        {"MiB to decode", "图片太大，解码所需的内存超出限制"},
        {"could not be decoded", "图片已损坏，无法解码"},
        {"damaged", "图片已损坏或不完整，无法读取"},
        {"memory", "内存不足，无法读取这张图片"},
    };
    for (const auto &[words, chinese] : known)
        if (reason.find(words) != std::string::npos)
            return QString::fromUtf8(chinese);
    if (reason == std::strerror(ENOENT))
        return QStringLiteral("文件不存在");
    if (reason == std::strerror(EACCES))
        return QStringLiteral("没有读取这个文件的权限");
    return QStringLiteral("无法读取这张图片（%1）").arg(given);
}

} // namespace fingers
