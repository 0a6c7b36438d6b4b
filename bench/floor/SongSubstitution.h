#pragma once
// The floors ask for the Song face by the name the form uses and resolve it through Qt's plain
// font substitution, as a bare Qt program would.

#include <QFont>
#include <QStringList>

inline void substituteSongFace()
{
    QFont::insertSubstitutions(QStringLiteral("宋体"),
                               {QStringLiteral("AR PL UMing CN"), QStringLiteral("AR PL UMing TW"),
                                QStringLiteral("AR PL UKai CN")});
}
