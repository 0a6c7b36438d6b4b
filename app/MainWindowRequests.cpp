#include "MainWindowRequests.h"

#include "InputFocus.h"
#include "Unit1.h"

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
    form.activateWindow();
    takeFocusWithoutWindowManager(form);
    if (!request.code.isEmpty())
        chooseCodeWhenShown(form, request.code);
}
