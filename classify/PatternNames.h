#pragma once
// The names of the four answers: for JSON, for people (in Chinese) and as a code letter.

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

inline const char *chineseName(Pattern pattern)
{
    switch (pattern) {
    case Pattern::Whorl:
        return "斗";
    case Pattern::Loop:
        return "簸箕";
    case Pattern::Arch:
        return "弓形纹";
    case Pattern::Unsure:
        break;
    }
    return "无法判断";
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
