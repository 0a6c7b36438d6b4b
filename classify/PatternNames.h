#pragma once
// The names of the four answers: for JSON, for people (in their language) and as a code
// letter; and how sure an answer is, in words.

#include "ConfidenceSteps.h"
#include "Messages.h"
#include "PrintAnalysis.h"

namespace classify {

inline const char *englishName(Pattern pattern)
{
    switch (pattern) {
    case Pattern::Whorl:
        return "whorl";
    case Pattern::Loop:
        return "loop";
    case Pattern::Arch:
        return "arch";
    case Pattern::Unsure:
        break;
    }
    return "unsure";
}

// In the user's language: 斗, 簸箕, 弓形纹, 无法判断 in Chinese.
inline const char *displayName(Pattern pattern)
{
    switch (pattern) {
    case Pattern::Whorl:
        return tr("whorl");
    case Pattern::Loop:
        return tr("loop");
    case Pattern::Arch:
        return tr("arch");
    case Pattern::Unsure:
        break;
    }
    return tr("unsure");
}

// For the overlay, whose font has Latin letters only.
inline const char *englishConfidence(double confidence)
{
    if (confidence >= SureFrom)
        return translatable("sure");
    return confidence >= FairlySureFrom ? translatable("fairly sure") : translatable("not sure");
}

// 很有把握, 比较有把握, 没把握 in Chinese.
inline const char *confidenceWords(double confidence)
{
    return tr(englishConfidence(confidence));
}

// The main window's codes know only whorls and loops; anything else is for the user's eye.
inline char codeLetter(Pattern pattern)
{
    switch (pattern) {
    case Pattern::Whorl:
        return 'o';
    case Pattern::Loop:
        return 'x';
    case Pattern::Arch:
    case Pattern::Unsure:
        break;
    }
    return '?';
}

} // namespace classify
