/*
 * Sorts the command line into pictures and options, and words the replies for the terminal. main()
 * parses twice, first the raw arguments and then those Qt has left, so parsing keeps no state
 * between calls and only records an unknown option instead of stopping at it.
 */
#include "CommandLine.h"

#include <QLocale>
#include <QUrl>

namespace fingers {

namespace {

bool inChinese()
{
    // Asks for the system's locale, which needs no application object: the help is printed before
    // there is one.
    return QLocale::system().language() == QLocale::Chinese;
}

// A file manager may hand over an address instead of a path.
QString picturePath(const QString &argument)
{
    if (argument.startsWith(QLatin1String("file:"))) {
        const QUrl address(argument);
        if (address.isLocalFile())
            return address.toLocalFile();
    }
    return argument;
}

} // namespace

CommandLine readCommandLine(const QStringList &arguments)
{
    CommandLine line;
    bool help = false;
    bool version = false;
    bool options = true;
    // Skips the program's name. A lone "-" is too short for an option and counts as a picture, as
    // does a second "--".
    for (const QString &argument : arguments.mid(1)) {
        if (options && argument == QLatin1String("--"))
            options = false;
        else if (options &&
                 (argument == QLatin1String("--help") || argument == QLatin1String("-h")))
            help = true;
        else if (options && argument == QLatin1String("--version"))
            version = true;
        else if (options && argument.size() > 1 && argument.startsWith(QLatin1Char('-'))) {
            // The first one is kept and the loop goes on, since a later --help or --version still
            // has to be seen.
            if (line.unknownOption.isEmpty())
                line.unknownOption = argument;
        } else
            line.pictures.append(picturePath(argument));
    }
    // Help wins whatever the order: "--version --help" gives Help. With none of the three, ask
    // stays at Window.
    if (help)
        line.ask = CommandLine::Ask::Help;
    else if (version)
        line.ask = CommandLine::Ask::Version;
    else if (!line.unknownOption.isEmpty())
        line.ask = CommandLine::Ask::UnknownOption;
    return line;
}

QString helpText()
{
    if (inChinese())
        return QStringLiteral("用法：tessaryn-fingers [图片...]\n"
                              "打开识别窗口 Tessaryn指纹识别，把给出的图片从拇指起\n"
                              "依次放进五个格子（多于五张的不用）。\n"
                              "\n"
                              "  --help     显示这段说明后退出\n"
                              "  --version  显示版本后退出\n"
                              "\n"
                              "详见 man tessaryn-fingers。\n");
    return QStringLiteral(
        "Usage: tessaryn-fingers [PICTURE...]\n"
        "Opens the recognition window Tessaryn指纹识别 with the pictures given in its\n"
        "five slots, from the thumb on (those after the fifth are left out).\n"
        "\n"
        "  --help     show this help and exit\n"
        "  --version  show the version and exit\n"
        "\n"
        "See man tessaryn-fingers.\n");
}

QString unknownOptionText(const QString &option)
{
    if (inChinese())
        return QStringLiteral("tessaryn-fingers：不认识的选项 %1（--help 说明用法）\n").arg(option);
    return QStringLiteral("tessaryn-fingers: unknown option %1 (--help tells more)\n").arg(option);
}

} // namespace fingers
