#pragma once
// What `tessaryn-fingers` is asked on its command line: the window with pictures for its
// slots, or only its help or version, printed without opening a window (and so without a
// display).

#include <QString>
#include <QStringList>

namespace fingers {

struct CommandLine {
    enum class Ask { Window, Help, Version, UnknownOption };
    Ask ask = Ask::Window;
    // For the window: the pictures, thumb first, as paths (a file:// address given as one).
    QStringList pictures;
    // The first option not known, for UnknownOption.
    QString unknownOption;
};

// `arguments` as main() has them, the program first. --help and --version win over an
// unknown option, so that they are read before Qt has taken out its own options (-platform,
// -display…), which would count as unknown. After `--` every argument is a picture.
CommandLine readCommandLine(const QStringList &arguments);

// Chinese where the system's language is, else English.
QString helpText();
QString unknownOptionText(const QString &option);

} // namespace fingers
