/*
 * Turns a failure into one Chinese sentence for the user. A text that already holds Chinese passes
 * through unchanged; any other is replaced by wording chosen by its kind, or quoted inside a
 * Chinese sentence.
 */
#include "ChineseReason.h"

namespace fingers {
namespace {

bool hasHan(const QString &text)
{
    // Goes by single UTF-16 units: one Han character is enough, but a rare one stored as two
    // surrogates does not count.
    for (const QChar letter : text)
        if (letter.script() == QChar::Script_Han)
            return true;
    return false;
}

} // namespace

QString chineseReason(const classify::UnreadablePicture &unreadable)
{
    const QString given = QString::fromUtf8(unreadable.what());
    if (hasHan(given))
        return given;
    using Kind = classify::UnreadablePicture::Kind;
    switch (unreadable.kind()) {
    case Kind::Missing:
        return QStringLiteral("文件不存在");
    case Kind::NotPermitted:
        return QStringLiteral("没有读取这个文件的权限");
    case Kind::Folder:
        return QStringLiteral("这是一个文件夹，不是图片");
    case Kind::NotRegularFile:
        return QStringLiteral("这不是普通文件");
    case Kind::EmptyFile:
        return QStringLiteral("文件是空的");
    case Kind::FileTooLarge:
        // The limits named here and for too many pixels are plain text, so they must be kept in
        // step with the reader's by hand.
        return QStringLiteral("文件太大（超过 512 MiB）");
    case Kind::NoPixels:
        return QStringLiteral("图片没有像素");
    case Kind::TooManyPixels:
        return QStringLiteral("图片太大（超过 1 亿像素）");
    case Kind::UnknownFormat:
        return QStringLiteral(
            "这不是图片文件，或是不支持的格式（支持 JPEG、PNG、WebP、HEIC、TIFF、BMP）");
    case Kind::TooCostly:
        return QStringLiteral("图片太大或已损坏，解码所需的内存或时间超出限制");
    case Kind::Damaged:
        return QStringLiteral("图片已损坏或不完整，无法读取");
    // No fixed sentence for this kind: the reader's text is quoted after the switch instead.
    case Kind::SystemError:
        break;
    }
    return chineseFailure(unreadable.what());
}

QString chineseFailure(const char *what)
{
    const QString given = QString::fromUtf8(what);
    // For example, "read error" becomes 无法读取这张图片（read error）.
    return hasHan(given) ? given : QStringLiteral("无法读取这张图片（%1）").arg(given);
}

QString chineseNetworkFailure(const char *reason)
{
    return QStringLiteral("识别所需的网络文件无法使用，请重新安装本程序（%1）")
        .arg(QString::fromUtf8(reason));
}

QString chineseUnreadableName()
{
    return QStringLiteral("文件名不是 UTF-8 编码（例如在 Windows 上打包的 GBK 文件名），"
                          "无法按这个名字打开：请把文件改名后再试");
}

QString chineseOutOfMemory()
{
    return QStringLiteral("内存不足，无法读取这张图片");
}

} // namespace fingers
