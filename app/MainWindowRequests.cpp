#include "MainWindowRequests.h"

#include "InputFocus.h"
#include "LaunchActivation.h"
#include "Unit1.h"

#include <QApplication>
#include <QMetaObject>

void chooseCodeWhenShown(TForm1 &form, const QString &code)
{
    QMetaObject::invokeMethod(
        &form, [&form, code] { form.chooseCode(code); }, Qt::QueuedConnection);
}

void followHandOver(TForm1 &form, const HandOverRequest &request)
{
    // Without this, the new start seems to do nothing when the window is minimised or
    // covered.
    if (form.isMinimized())
        form.showNormal();
    else
        form.show();
    form.raise();
    // An open code list stays over the window, as it was: on a bare X server, raised alone,
    // the window would cover it.
    if (QWidget *popup = QApplication::activePopupWidget())
        popup->raise();
    // An error box the window waits for stays over it and takes the keys; raised alone, the
    // window would hide the box and ignore every click.
    QWidget *front = &form;
    if (QWidget *modal = QApplication::activeModalWidget()) {
        modal->raise();
        front = modal;
    }
    activateForLaunch(*front, request.launch);
    takeFocusWithoutWindowManager(*front);
    if (!request.code.isEmpty())
        chooseCodeWhenShown(form, request.code);
}
