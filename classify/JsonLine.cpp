/*
 * Writes one classification as a JSON object on a single line, without a line break at its end.
 * jsonLine() puts the object together and holds either an error or the analysis, never both. Its
 * text values pass through jsonString(), which turns arbitrary bytes into valid UTF-8 and escapes
 * them, and its fractional numbers through number(), which keeps them finite.
 */
#include "JsonLine.h"

#include "PatternNames.h"

#include <cmath>
#include <cstdio>

namespace classify {

namespace {

// The length of the well-formed UTF-8 sequence at the start of `text`, or 0.
std::size_t utf8SequenceLength(std::string_view text)
{
    // The text must not be empty, as the first byte is read at once. Bytes are compared unsigned,
    // since a plain char may be negative.
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    std::size_t length;
    unsigned char low = 0x80, high = 0xBF; // the allowed range of the second byte
    if (lead < 0x80)
        return 1;
    // C0 and C1 are left out because they could only begin overlong forms of ASCII.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0)
            low = 0xA0; // no overlong forms
        if (lead == 0xED)
            high = 0x9F; // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0)
            low = 0x90;
        if (lead == 0xF4)
            high = 0x8F; // nothing past U+10FFFF
    } else {
        return 0;
    }
    // The size is tested first, so a sequence cut off by the end of the text is refused without
    // reading past it. E0 80 80 fails here, as 80 is below A0.
    if (text.size() < length || byte(1) < low || byte(1) > high)
        return 0;
    for (std::size_t i = 2; i < length; ++i) {
        if (byte(i) < 0x80 || byte(i) > 0xBF)
            return 0;
    }
    return length;
}

std::string number(double value, int decimals)
{
    // JSON has no way to write NaN or infinity, so they become 0.
    if (!std::isfinite(value))
        value = 0;
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

std::string points(const std::vector<cv::Point2f> &list)
{
    std::string text = "[";
    for (const cv::Point2f &point : list) {
        // Longer than the opening bracket means a point came before. An empty list gives [], and
        // (12.34, 5) alone gives [[12.3,5.0]].
        if (text.size() > 1)
            text += ',';
        text += '[' + number(point.x, 1) + ',' + number(point.y, 1) + ']';
    }
    return text + ']';
}

} // namespace

std::string jsonString(std::string_view text)
{
    std::string json = "\"";
    while (!text.empty()) {
        const std::size_t length = utf8SequenceLength(text);
        if (length == 0) {
            json += "\xEF\xBF\xBD";
            // Only one byte is skipped, so valid text right after a broken sequence survives: E2
            // 82 followed by a quote gives two replacement characters and an escaped quote.
            text.remove_prefix(1);
            continue;
        }
        const char c = text[0];
        if (c == '"' || c == '\\') {
            json += '\\';
            json += c;
        } else if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", unsigned(c));
            json += escaped;
        } else {
            json.append(text.substr(0, length));
        }
        text.remove_prefix(length);
    }
    return json + '"';
}

std::string jsonLine(const Classification &classification)
{
    std::string line = "{\"file\":" + jsonString(classification.file);
    if (classification.error) {
        line += ",\"error\":" + jsonString(*classification.error);
    } else {
        const PrintAnalysis &analysis = classification.analysis;
        line += ",\"class\":" + jsonString(englishName(analysis.pattern));
        line += ",\"confidence\":" + number(analysis.confidence, 3);
        line += ",\"cores\":" + points(analysis.cores);
        line += ",\"deltas\":" + points(analysis.deltas);
        // Quarter turns are written as degrees: 1 gives 90.
        line += ",\"turned\":" + std::to_string(90 * analysis.readTurned);
    }
    line += ",\"seconds\":" + number(classification.seconds, 4);
    // Without a note the key is left out rather than written as null.
    if (classification.note)
        line += ",\"note\":" + jsonString(*classification.note);
    return line + '}';
}

} // namespace classify
