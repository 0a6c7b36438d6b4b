// tessaryn-fingers: the recognition window. Five fingertip photos in, the five-letter code
// out, handed to the main window for its reading.
//   tessaryn-fingers [FILE...]   fills the slots with FILE..., thumb first

#include "Classification.h"
#include "FingerWindow.h"
#include "Messages.h"
#include "QtTranslations.h"

#include <QApplication>
#include <QIcon>
#include <QLocale>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    application.setApplicationName(QStringLiteral("tessaryn-fingers"));
    application.setApplicationDisplayName(QStringLiteral("Tessaryn指纹识别"));
    application.setDesktopFileName(QStringLiteral(TESSARYN_FINGERS_ID));
    // The title bar's icon under X comes from the program: the installed icon theme's, else
    // the one built in.
    application.setWindowIcon(
        QIcon::fromTheme(QStringLiteral(TESSARYN_FINGERS_ID),
                         QIcon(QStringLiteral(":/fingers/tessaryn-fingers.png"))));
    // Each picture's analysis runs single-threaded; the window's thread pool runs one per
    // slot at a time, as many at once as there are cores.
    classify::setUpOpenCv();
    // The picture reader's reasons in Chinese where the locale is; see ChineseReason.h.
    classify::bindMessageCatalogue();
    // Qt's own texts (the file dialog, the message box's button) in the user's language.
    const auto qtTranslations = installQtTranslations(QLocale());

    fingers::FingerWindow window;
    window.show();
    window.fillEmptySlots(application.arguments().mid(1));
    return application.exec();
}
