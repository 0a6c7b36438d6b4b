// tessaryn-fingers: the recognition window. Five fingertip photos in, the five-letter code
// out, handed to the main window for its reading.
//   tessaryn-fingers [FILE...]   fills the slots with FILE..., thumb first

#include "Classification.h"
#include "CommandLine.h"
#include "FingerWindow.h"
#include "Messages.h"
#include "QtTranslations.h"

#include <QApplication>
#include <QIcon>
#include <QLocale>

#include <cstdio>

namespace {

QStringList rawArguments(int argc, char *argv[])
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    return arguments;
}

void print(std::FILE *stream, const QString &text)
{
    std::fputs(text.toLocal8Bit().constData(), stream);
}

} // namespace

int main(int argc, char *argv[])
{
    // Help and version need no display: they are answered before Qt looks for one.
    const fingers::CommandLine asked = fingers::readCommandLine(rawArguments(argc, argv));
    if (asked.ask == fingers::CommandLine::Ask::Help) {
        print(stdout, fingers::helpText());
        return std::fflush(stdout) == 0 ? 0 : 1;
    }
    if (asked.ask == fingers::CommandLine::Ask::Version) {
        print(stdout, QStringLiteral("tessaryn-fingers " TESSARYN_VERSION "\n"));
        return std::fflush(stdout) == 0 ? 0 : 1;
    }
    QApplication application(argc, argv);
    // Read again without the options Qt took as its own.
    const fingers::CommandLine line = fingers::readCommandLine(application.arguments());
    if (line.ask == fingers::CommandLine::Ask::UnknownOption) {
        print(stderr, fingers::unknownOptionText(line.unknownOption));
        return 2;
    }
    application.setApplicationName(QStringLiteral("tessaryn-fingers"));
    application.setApplicationDisplayName(QStringLiteral("Tessaryn指纹识别"));
    application.setDesktopFileName(QStringLiteral(TESSARYN_FINGERS_ID));
    // The title bar's icon under X comes from the program: the installed icon theme's, else
    // the one built in.
    application.setWindowIcon(
        QIcon::fromTheme(QStringLiteral(TESSARYN_FINGERS_ID),
                         QIcon(QStringLiteral(":/fingers/tessaryn-fingers.png"))));
    // Each picture's analysis runs single-threaded; the window's thread pool runs one per
    // slot at a time, as many at once as there are cores and its bound on pixels lets.
    classify::setUpOpenCv();
    // The picture reader's reasons in Chinese where the locale is; see ChineseReason.h.
    classify::bindMessageCatalogue();
    // Qt's own texts (the file dialog, the message box's button) in the user's language.
    const auto qtTranslations = installQtTranslations(QLocale());

    fingers::FingerWindow window;
    window.show();
    window.fillEmptySlots(line.pictures);
    return application.exec();
}
