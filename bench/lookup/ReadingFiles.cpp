/*
 * Builds the whole file in memory from four fixed paragraphs, then writes it in one call over
 * whatever the name held before.
 */
#include "ReadingFiles.h"

#include "ReadingLookup.h"

#include <QFile>

#include <array>
#include <stdexcept>

namespace {

const std::array<QByteArray, 4> paragraphs = {
    QByteArrayLiteral("五个手指全是斗，属于极有主见的一类。您意志顽强，思维独立，责任心重，感情专"
                      "一，说话掷地有声，做事讲究自己的方式。"),
    QByteArrayLiteral("您天生不爱依赖别人，面对困难越挫越勇，常常凭一己之力闯出一片天地。许多人钦"
                      "佩您的魄力。"),
    QByteArrayLiteral("只是个性太强，容易固执己见，听不进不同意见，与人合作时难免摩擦。学着放下身"
                      "段、多听少说，您会发现别人的建议同样珍贵。"),
    QByteArrayLiteral("创业、领导岗位或需要独立决断的工作最适合您；感情里请多一些温柔与退让。"),
};

} // namespace

void writeReadingFile(const QString &code, qint64 bytes, int variant)
{
    QByteArray content("\xEF\xBB\xBF");
    content.reserve(bytes + 512);
    // The mark counts towards the size and only whole paragraphs are added, so the file can end a
    // little past `bytes`. Variant 5 starts at 5 % 4 = 1, the second paragraph, the same as
    // variant 1.
    for (std::size_t i = std::size_t(variant); content.size() < bytes; ++i)
        content += paragraphs[i % paragraphs.size()] + "\n\n";

    QFile file(reading::readingFileName(code));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(content) != content.size())
        throw std::runtime_error("cannot write " + file.fileName().toStdString());
}
