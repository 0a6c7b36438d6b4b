#pragma once

// The Windows Song face, which forms ask for by name ("宋体", "SimSun"), is drawn here by
// Debian's AR PL UMing. The name is resolved to the installed face once, at start-up: a
// name Qt does not know sends every font lookup through fontconfig's fallback search.
// At the sizes UMing carries hand-drawn bitmap strikes for (11 to 16 pixels, the sizes a
// window at 96 dpi uses), the face is drawn from those strikes, crisp and black as on
// Windows; at other sizes, such as 24 pixels at twice the scale, from its outlines with
// antialiasing. The rule that says so is the program's own, loaded into its process only:
// the user's fontconfig settings for other faces and other programs stay as they are.

#include <QFont>
#include <QStringList>

namespace songface {

// The names forms give the Windows Song face, and the installed faces that draw it, best first.
inline const QStringList WindowsNames = {QStringLiteral("宋体"), QStringLiteral("SimSun")};
inline const QStringList InstalledFaces = {QStringLiteral("AR PL UMing CN"),
                                           QStringLiteral("AR PL UMing TW"),
                                           QStringLiteral("AR PL UKai CN")};

// Loads the rendering rule and resolves the face; call once, before the first font is used.
void install();

// `font` with the Windows Song face's names replaced by the installed face; unchanged when
// that face is missing, so that Qt's own fallback still finds a Chinese face.
QFont resolved(const QFont &font);

} // namespace songface
