/*
 * Turns finished classifications into text for people. wordsReport chooses the form by count
 * alone: exactly five pictures go to handReport, any other number gets a line each. handReport
 * prints its table, then takes the code from handCode and looks for ? in it to decide which
 * closing advice to give. Position ties all of this together: picture, code letter and finger name
 * share one index.
 */
#include "FingerReport.h"

#include "PatternNames.h"
#include "PrintableName.h"

#include <array>

namespace classify {

namespace {

// The order is that of the pictures and of the code letters. The names are only marked here and go
// through tr() where they are used.
const std::array<const char *, FingerCount> FingerNames = {
    translatable("thumb"), translatable("index finger"), translatable("middle finger"),
    translatable("ring finger"), translatable("little finger")};

// Pads text to `columns`, counting two columns for each character outside ASCII (Chinese).
std::string padded(const std::string &text, std::size_t columns)
{
    std::size_t width = 0;
    for (const char c : text) {
        // Bytes of the form 10xxxxxx continue a UTF-8 character and add nothing; its first byte
        // counts for the whole. 拇指 is six bytes but two first bytes, so its width is 4, and
        // padding to 15 adds 11 spaces.
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80)
            width += static_cast<unsigned char>(c) < 0x80 ? 1 : 2;
    }
    // Text already wide enough is kept whole; without the test the unsigned subtraction would wrap
    // round to a huge count.
    return text + std::string(width < columns ? columns - width : 0, ' ');
}

// "whorl, sure"; "unsure" alone, since there is nothing to be sure of.
std::string answerWords(const Classification &picture)
{
    if (picture.error)
        return tr("could not be read");
    const PrintAnalysis &analysis = picture.analysis;
    if (analysis.pattern == Pattern::Unsure)
        return displayName(analysis.pattern);
    return tr("{1}, {2}", {displayName(analysis.pattern), confidenceWords(analysis.confidence)});
}

// `hand` must not hold more than FingerCount pictures, as the index into FingerNames is not
// checked.
std::string handReport(const std::vector<Classification> &hand)
{
    std::string report;
    for (std::size_t i = 0; i < hand.size(); ++i)
        report += padded(tr(FingerNames[i]), 15) + padded(answerWords(hand[i]), 22) +
                  printableName(hand[i].file) + '\n';
    const std::string code = handCode(hand);
    report += tr("Fingerprint code: {1}", {code}) + '\n';
    std::string unjudged;
    for (std::size_t i = 0; i < code.size(); ++i) {
        // With the code ox?o? this collects "middle finger, little finger".
        if (code[i] == '?')
            unjudged += (unjudged.empty() ? "" : tr(", ")) + std::string(tr(FingerNames[i]));
    }
    if (unjudged.empty())
        report += tr("Choose {1} in the fingerprint list of the main window.", {code}) + '\n';
    else
        report += tr("? marks the fingers that could not be judged ({1}): look at each to see "
                     "whether it is a whorl (o) or a loop (x), put that letter in place of the ?, "
                     "then choose the code in the fingerprint list of the main window.",
                     {unjudged}) +
                  '\n';
    return report;
}

} // namespace

std::string handCode(const std::vector<Classification> &hand)
{
    std::string code;
    // The error is looked at first, because a failed picture carries only an emptied analysis.
    for (const Classification &finger : hand)
        code += finger.error ? '?' : codeLetter(finger.analysis.pattern);
    return code;
}

std::string wordsReport(const std::vector<Classification> &pictures)
{
    if (pictures.size() == FingerCount)
        return handReport(pictures);
    std::string report;
    for (const Classification &picture : pictures)
        report += tr("{1}: {2}", {printableName(picture.file), answerWords(picture)}) + '\n';
    return report;
}

} // namespace classify
