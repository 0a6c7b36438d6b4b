#pragma once
// The floors ask for the Song face by the name the form uses and resolve it through Qt's plain
// font substitution, as a bare Qt program would.

#include "SongFace.h"

#include <QFont>

inline void substituteSongFace()
{
    for (const QString &name : songface::WindowsNames)
        QFont::insertSubstitutions(name, songface::InstalledFaces);
}
