// The decoder fuzzer. The first byte of an input chooses the locale's character set, the
// rest is the file. Decoding must not crash and must return valid text: no unpaired
// surrogate, no CR, never more characters than bytes, the same text from the same bytes,
// and with a byte-order mark the same text whatever the locale. Where the right answer is
// simple to state independently (valid UTF-8 in a UTF-8 locale, ASCII, Latin-1) the text
// must be exactly that.

#include "TextDecoding.h"

#include <QStringDecoder>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

// The character sets of Debian's locales worth telling apart, a spelling the decoder must
// compare without regard to case, and a name iconv does not know.
constexpr std::array codesets{
    "UTF-8", "utf-8", "GB18030", "GBK", "BIG5", "ANSI_X3.4-1968", "ISO-8859-1", "NO-SUCH-CHARSET",
};

void check(bool condition, const char *what)
{
    if (!condition) {
        fprintf(stderr, "decoder fuzzer: %s\n", what);
        std::abort();
    }
}

QString withUnixLineBreaks(QString text)
{
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

bool hasUnpairedSurrogate(const QString &text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ++i;
        else if (c.isSurrogate())
            return true;
    }
    return false;
}

bool startsWithByteOrderMark(QByteArrayView bytes)
{
    return bytes.startsWith("\xEF\xBB\xBF") || bytes.startsWith("\xFF\xFE") ||
           bytes.startsWith("\xFE\xFF");
}

// What the text must be when the answer needs no decoder of its own; a null string when
// there is no such simple answer.
QString expectedText(QByteArrayView bytes, const QByteArray &codeset)
{
    if (startsWithByteOrderMark(bytes))
        return {};
    if (codeset == "ISO-8859-1")
        return withUnixLineBreaks(QString::fromLatin1(bytes));
    if (codeset == "ANSI_X3.4-1968" || codeset == "NO-SUCH-CHARSET") {
        QString text;
        for (const char byte : bytes)
            text.append(uchar(byte) < 0x80 ? QChar(byte) : QChar(QChar::ReplacementCharacter));
        return withUnixLineBreaks(text);
    }
    if (codeset.compare("UTF-8", Qt::CaseInsensitive) == 0) {
        // Valid UTF-8 is exactly what encodes back to the same bytes.
        const QString text = QString::fromUtf8(bytes);
        const QByteArray encodedAgain = QStringEncoder(QStringEncoder::Utf8).encode(text);
        if (encodedAgain == bytes)
            return withUnixLineBreaks(text);
    }
    return {};
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const QByteArray codeset(codesets[data[0] % codesets.size()]);
    const QByteArrayView bytes(data + 1, qsizetype(size - 1));

    const QString text = DecodeText(bytes, codeset);
    check(!hasUnpairedSurrogate(text), "unpaired surrogate");
    check(!text.contains(QLatin1Char('\r')), "CR left in the text");
    check(text.size() <= bytes.size(), "more characters than bytes");
    check(DecodeText(bytes, codeset) == text, "same bytes, different text");
    if (startsWithByteOrderMark(bytes))
        check(DecodeText(bytes, "GB18030") == text, "byte-order mark ignored for the locale");
    if (const QString expected = expectedText(bytes, codeset); !expected.isNull())
        check(text == expected, "text differs from the plain decoding");
    return 0;
}
