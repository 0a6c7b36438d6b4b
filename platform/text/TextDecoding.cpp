/*
 * Turns bytes into text. In decodeText() a byte-order mark outranks the codeset passed in, and
 * line breaks come out as a single \n; decodeSystemText() goes by the codeset alone and leaves
 * line breaks as they are. UTF-8 and UTF-16 go through Qt, other codesets through iconv, and bytes
 * that cannot be decoded become U+FFFD instead of an error.
 */
#include "TextDecoding.h"

#include <QStringDecoder>

#include <bit>
#include <cerrno>
#include <iconv.h>
#include <langinfo.h>

namespace {

constexpr QByteArrayView utf8Bom("\xEF\xBB\xBF");
constexpr QByteArrayView utf16LeBom("\xFF\xFE");
constexpr QByteArrayView utf16BeBom("\xFE\xFF");

QString decodeWithQt(QStringDecoder::Encoding encoding, QByteArrayView bytes)
{
    // Stateless, so that a sequence cut off at the end of the file still yields U+FFFD;
    // a second byte-order mark is text and stays.
    QStringDecoder decoder(encoding, QStringDecoder::Flag::Stateless |
                                         QStringDecoder::Flag::ConvertInitialBom);
    return decoder.decode(bytes);
}

QString decodeUtf16(QStringDecoder::Encoding encoding, QByteArrayView bytes)
{
    // A last byte without its partner is held back from the decoder and becomes one U+FFFD: five
    // bytes give two units and the replacement.
    const bool oddLength = bytes.size() % 2 != 0;
    QString text = decodeWithQt(encoding, bytes.first(bytes.size() - (oddLength ? 1 : 0)));
    if (oddLength)
        text.append(QChar::ReplacementCharacter);
    // A surrogate without its partner is no character at all.
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ++i;
        else if (c.isSurrogate())
            text[i] = QChar::ReplacementCharacter;
    }
    return text;
}

QString decodeWithIconv(QByteArrayView bytes, const QByteArray &codeset)
{
    // The byte order is named so that iconv writes units as QString holds them, with no byte-order
    // mark in front.
    const char *utf16 = std::endian::native == std::endian::little ? "UTF-16LE" : "UTF-16BE";
    iconv_t converter = iconv_open(utf16, codeset.constData());
    // A codeset iconv does not know is read as ASCII, so each byte above 0x7F becomes U+FFFD.
    if (converter == iconv_t(-1))
        converter = iconv_open(utf16, "ASCII");

    QString text;
    text.resize(bytes.size() + 16);
    char *in = const_cast<char *>(bytes.data());
    size_t inLeft = size_t(bytes.size());
    auto *outStart = reinterpret_cast<char *>(text.data());
    char *out = outStart;
    size_t outLeft = size_t(text.size()) * 2;

    auto appendReplacement = [&] {
        if (outLeft < 2)
            return;
        const char16_t replacement = QChar::ReplacementCharacter;
        memcpy(out, &replacement, 2);
        out += 2;
        outLeft -= 2;
    };

    while (inLeft > 0) {
        if (iconv(converter, &in, &inLeft, &out, &outLeft) != size_t(-1))
            break;
        // Saved at once: growing the buffer below may change errno.
        const int error = errno;
        // Also grows when under four bytes are left, so that a replacement fits. Resizing may move
        // the text, so the write position is kept as an offset in bytes, two to a unit.
        if (error == E2BIG || outLeft < 4) {
            const qsizetype used = out - outStart;
            text.resize(text.size() + qsizetype(inLeft) + 16);
            outStart = reinterpret_cast<char *>(text.data());
            out = outStart + used;
            outLeft = size_t(text.size()) * 2 - size_t(used);
            if (error == E2BIG)
                continue;
        }
        // iconv stops at the bad sequence. One byte is skipped and the shift state reset, so
        // decoding resumes at the very next byte.
        if (error == EILSEQ) {
            appendReplacement();
            ++in;
            --inLeft;
            iconv(converter, nullptr, nullptr, nullptr, nullptr);
        } else if (error == EINVAL) {
            appendReplacement();
            break;
        } else {
            break;
        }
    }
    iconv_close(converter);
    text.truncate((out - outStart) / 2);
    return text;
}

// The pair must go first; otherwise \r\n would become two line breaks.
void unifyLineBreaks(QString &text)
{
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
}

} // namespace

// Follows the locale in force at the call, which is "C" until setlocale() has run. The name is
// copied because later calls may overwrite nl_langinfo()'s buffer.
QByteArray localeCodeset()
{
    return QByteArray(nl_langinfo(CODESET));
}

QString decodeSystemText(QByteArrayView bytes, const QByteArray &codeset)
{
    if (codeset.compare("UTF-8", Qt::CaseInsensitive) == 0)
        return decodeWithQt(QStringDecoder::Utf8, bytes);
    return decodeWithIconv(bytes, codeset);
}

QString decodeText(QByteArrayView bytes, const QByteArray &codeset)
{
    QString text;
    if (bytes.startsWith(utf8Bom))
        text = decodeWithQt(QStringDecoder::Utf8, bytes.sliced(utf8Bom.size()));
    else if (bytes.startsWith(utf16LeBom))
        text = decodeUtf16(QStringDecoder::Utf16LE, bytes.sliced(utf16LeBom.size()));
    else if (bytes.startsWith(utf16BeBom))
        text = decodeUtf16(QStringDecoder::Utf16BE, bytes.sliced(utf16BeBom.size()));
    else if (codeset.compare("UTF-8", Qt::CaseInsensitive) == 0)
        text = decodeWithQt(QStringDecoder::Utf8, bytes);
    else
        text = decodeWithIconv(bytes, codeset);
    unifyLineBreaks(text);
    return text;
}
