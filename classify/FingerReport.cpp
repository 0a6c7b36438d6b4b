#include "FingerReport.h"

#include "PatternNames.h"

#include <cstdio>

namespace classify {

namespace {

const std::array<const char *, FingerCount> FingerNames = {"拇指", "食指", "中指", "无名指",
                                                           "小指"};
const char *const NotRead = "未能读取";

// Pads Chinese text, two columns a character, to `columns`.
std::string padded(const std::string &text, std::size_t columns)
{
    std::size_t width = 0;
    for (const char c : text) {
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80)
            width += static_cast<unsigned char>(c) < 0x80 ? 1 : 2;
    }
    return text + std::string(width < columns ? columns - width : 0, ' ');
}

std::string fingerLine(const char *finger, const Classification &classification)
{
    std::string line = padded(finger, 8);
    if (classification.error) {
        line += padded(NotRead, 10) + "          ";
    } else {
        char confidence[32];
        std::snprintf(confidence, sizeof confidence, "置信度 %.2f  ",
                      classification.analysis.confidence);
        line += padded(displayName(classification.analysis.pattern), 10) + confidence;
    }
    return line + classification.file + '\n';
}

} // namespace

std::string handCode(const Hand &hand)
{
    std::string code;
    for (const Classification &finger : hand)
        code += finger.error ? '?' : codeLetter(finger.analysis.pattern);
    return code;
}

std::string fingerReport(const Hand &hand)
{
    std::string report;
    for (std::size_t i = 0; i < hand.size(); ++i)
        report += fingerLine(FingerNames[i], hand[i]);
    const std::string code = handCode(hand);
    report += "指纹编码：" + code + '\n';
    std::string unjudged;
    for (std::size_t i = 0; i < code.size(); ++i) {
        if (code[i] == '?')
            unjudged += (unjudged.empty() ? "" : "、") + std::string(FingerNames[i]);
    }
    if (unjudged.empty()) {
        report += "请在主窗口的指纹列表中选择 " + code + "。\n";
    } else {
        report += "? 是没能判断的手指（" + unjudged +
                  "）：请用眼睛看它是斗（o）还是簸箕（x），把 ? 换成这个字母，"
                  "再在主窗口的指纹列表中选择编码。\n";
    }
    return report;
}

} // namespace classify
