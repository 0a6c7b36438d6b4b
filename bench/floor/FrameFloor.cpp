// The same-frame floor: the main window's first frame as bare Qt draws it. The window's own
// form data (ui/Unit1.ui) built on plain Qt classes (plain/), with the same texts, places
// and faces, the Song face asked for by the same name through the same substitution, and
// no skin, no handlers and no single-instance guard.

#include "ui_Unit1.h"

#include "SongSubstitution.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    substituteSongFace();
    QWidget window;
    Ui::TForm1 form;
    form.setupUi(&window);
    window.setFixedSize(window.size());
    window.show();
    return QApplication::exec();
}
