// The decoder fuzzer. The first byte of an input chooses the locale's character set, the
// rest is the file. Decoding must not crash and must return valid UTF-16 with no CR, never
// more characters than bytes, the same text from the same bytes, and with a byte-order
// mark the same text whatever the locale. Without a mark, the text is checked against
// iconv's own conversion in one call, not against a second decoder: bytes that iconv takes
// as valid in the charset must give exactly iconv's text, each line break made LF; bytes it
// rejects must show at least one U+FFFD. (Encoding the text back would not do: BIG5 has
// two codes for some characters.)

#include "TextDecoding.h"

#include <QStringView>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <iconv.h>
#include <optional>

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

bool startsWithByteOrderMark(QByteArrayView bytes)
{
    return bytes.startsWith("\xEF\xBB\xBF") || bytes.startsWith("\xFF\xFE") ||
           bytes.startsWith("\xFE\xFF");
}

// The bytes converted by iconv in one go, or nothing if iconv does not know a charset or
// meets bytes it cannot convert.
std::optional<QByteArray> convert(QByteArrayView bytes, const char *from, const char *to)
{
    const iconv_t converter = iconv_open(to, from);
    if (converter == iconv_t(-1))
        return std::nullopt;
    QByteArray out(bytes.size() * 4 + 16, Qt::Uninitialized);
    char *in = const_cast<char *>(bytes.data());
    size_t inLeft = size_t(bytes.size());
    char *next = out.data();
    size_t outLeft = size_t(out.size());
    const bool done = iconv(converter, &in, &inLeft, &next, &outLeft) != size_t(-1) &&
                      iconv(converter, nullptr, nullptr, &next, &outLeft) != size_t(-1);
    iconv_close(converter);
    if (!done || inLeft != 0)
        return std::nullopt;
    out.truncate(next - out.data());
    return out;
}

// CR LF and a lone CR each become LF; in the charsets above neither byte is ever part of a
// longer character.
QByteArray withLfBreaks(QByteArrayView bytes)
{
    QByteArray result;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (bytes[i] != '\r')
            result.append(bytes[i]);
        else if (i + 1 == bytes.size() || bytes[i + 1] != '\n')
            result.append('\n');
    }
    return result;
}

void checkAgainstIconv(const QString &text, QByteArrayView bytes, const QByteArray &codeset)
{
    // A charset iconv does not know is read as ASCII.
    const char *charset =
        convert("", codeset.constData(), "UTF-8") ? codeset.constData() : "ANSI_X3.4-1968";
    const std::optional<QByteArray> utf8 = convert(withLfBreaks(bytes), charset, "UTF-8");
    if (utf8)
        check(text == QString::fromUtf8(*utf8), "valid bytes gave other text than iconv");
    else
        check(text.contains(QChar::ReplacementCharacter), "invalid bytes left no U+FFFD");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const QByteArray codeset(codesets[data[0] % codesets.size()]);
    const QByteArrayView bytes(data + 1, qsizetype(size - 1));

    const QString text = decodeText(bytes, codeset);
    check(QStringView(text).isValidUtf16(), "unpaired surrogate");
    check(!text.contains(QLatin1Char('\r')), "CR left in the text");
    check(text.size() <= bytes.size(), "more characters than bytes");
    check(decodeText(bytes, codeset) == text, "same bytes, different text");
    if (startsWithByteOrderMark(bytes))
        check(decodeText(bytes, "GB18030") == text, "byte-order mark ignored for the locale");
    else
        checkAgainstIconv(text, bytes, codeset);
    return 0;
}
