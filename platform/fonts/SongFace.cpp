#include "SongFace.h"

#include <QFontDatabase>
#include <QStringList>

#include <fontconfig/fontconfig.h>

namespace songface {

namespace {

// UMing's embedded strikes cover 11 to 16 pixels. Without antialiasing FreeType takes the
// strike when there is one, and skips the autohinter that the face's outlines would need.
const char BitmapStrikeRule[] = R"(<?xml version="1.0"?>
<fontconfig>
  <match target="font">
    <test name="family" compare="contains"><string>AR PL UMing</string></test>
    <test name="pixelsize" compare="more_eq"><double>10.5</double></test>
    <test name="pixelsize" compare="less"><double>16.5</double></test>
    <edit name="antialias" mode="assign"><bool>false</bool></edit>
    <edit name="embeddedbitmap" mode="assign"><bool>true</bool></edit>
    <edit name="hinting" mode="assign"><bool>true</bool></edit>
    <edit name="autohint" mode="assign"><bool>false</bool></edit>
  </match>
</fontconfig>
)";

QString installedFace;

} // namespace

void install()
{
    if (FcInit())
        FcConfigParseAndLoadFromMemory(
            FcConfigGetCurrent(), reinterpret_cast<const FcChar8 *>(BitmapStrikeRule), FcFalse);
    installedFace.clear();
    for (const QString &face : InstalledFaces) {
        if (QFontDatabase::hasFamily(face)) {
            installedFace = face;
            break;
        }
    }
    // Kept for fonts asked for outside the forms, and for a system without UMing.
    for (const QString &name : WindowsNames)
        QFont::insertSubstitutions(name, InstalledFaces);
}

QFont resolved(const QFont &font)
{
    if (installedFace.isEmpty())
        return font;
    QStringList families = font.families();
    bool changed = false;
    for (QString &family : families) {
        if (WindowsNames.contains(family, Qt::CaseInsensitive)) {
            family = installedFace;
            changed = true;
        }
    }
    if (!changed)
        return font;
    QFont mapped = font;
    mapped.setFamilies(families);
    return mapped;
}

} // namespace songface
