/*
 * Replaces the application font's family with the one fontconfig matches it to. install() takes
 * the current font, gets the name from matchedFamily() and sets the font again only if that name
 * is non-empty and different.
 */
#include "SystemFace.h"

#include <QApplication>
#include <QFont>

#include <fontconfig/fontconfig.h>

#include <memory>

namespace systemface {

namespace {

struct PatternDeleter {
    void operator()(FcPattern *pattern) const { FcPatternDestroy(pattern); }
};
using Pattern = std::unique_ptr<FcPattern, PatternDeleter>;

// The family fontconfig matches `family` to, or an empty string.
QString matchedFamily(const QString &family)
{
    const Pattern pattern(FcPatternCreate());
    if (!pattern)
        return {};
    const QByteArray name = family.toUtf8();
    FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8 *>(name.data()));
    // FcFontMatch expects a pattern that has already been through the configuration's
    // substitutions and had its unset properties filled with defaults.
    FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    FcResult result = FcResultNoMatch;
    const Pattern match(FcFontMatch(nullptr, pattern.get(), &result));
    FcChar8 *matched = nullptr;
    if (!match || FcPatternGetString(match.get(), FC_FAMILY, 0, &matched) != FcResultMatch)
        return {};
    // The string belongs to `match`, so it is copied into a QString before that pattern is
    // destroyed.
    return QString::fromUtf8(reinterpret_cast<const char *>(matched));
}

} // namespace

void install()
{
    QFont font = QApplication::font();
    const QString family = matchedFamily(font.family());
    if (family.isEmpty() || family == font.family())
        return;
    font.setFamilies({family});
    QApplication::setFont(font);
}

} // namespace systemface
