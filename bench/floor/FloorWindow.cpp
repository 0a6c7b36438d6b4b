// The floor for start-up and memory: the least a Qt Widgets program can do to show a window
// like ours. A window of the main window's size with one line of CJK text in the same Song
// face, asked for by the same name and through the same substitution as the program's forms.

#include "SongSubstitution.h"

#include <QApplication>
#include <QLabel>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    substituteSongFace();

    QWidget window;
    window.setFixedSize(466, 391);
    window.setFont(QFont(QStringLiteral("宋体"), 9));
    window.setWindowTitle(QStringLiteral("Tessaryn查询"));
    QLabel line(QStringLiteral("五个手指全是斗，属于极有主见的一类。"), &window);
    line.move(8, 8);
    window.show();
    return QApplication::exec();
}
