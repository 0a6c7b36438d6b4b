// What an event handler throws reaches the error box once, with a message a person can
// read; an error raised while an error is being shown waits for that box to close, rather
// than opening a second box over it, and is not lost.

#include "SysUtils.h"
#include "TApplication.h"
#include "TForm.h"

#include <QAccessible>
#include <QLabel>
#include <QMessageBox>
#include <QScopeGuard>
#include <QtTest>

#include <stdexcept>

namespace {

// Records what would be shown; while showing the first error, runs `whileShowing` as the
// error box's event loop would run a handler.
class RecordingApplication : public TApplication {
public:
    using TApplication::TApplication;

    QStringList shown;
    TNotifyEvent whileShowing;
    // Shows the real error box as well.
    bool showBox = false;

protected:
    void ShowException(const QString &message) override
    {
        shown.append(message);
        if (showBox)
            TApplication::ShowException(message);
        if (whileShowing)
            Dispatch(std::exchange(whileShowing, {}), nullptr);
    }
};

RecordingApplication &application()
{
    return static_cast<RecordingApplication &>(*Application);
}

TForm *mainForm = nullptr;

TNotifyEvent failWith(const char *message)
{
    return [message](TObject *) { throw Exception(QString::fromUtf8(message)); };
}

} // namespace

Q_DECLARE_METATYPE(TNotifyEvent)

class ErrorFunnelTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        application().shown.clear();
        mainForm->show();
    }

    void eachErrorIsShownWithItsMessage_data();
    void eachErrorIsShownWithItsMessage();
    void errorsWhileShowingAnErrorWaitForTheBox();
    void waitingErrorsGoToStandardErrorOnceTheWindowIsGone();
    void errorBoxShowsTheMessageAsWritten();
};

void ErrorFunnelTest::eachErrorIsShownWithItsMessage_data()
{
    QTest::addColumn<TNotifyEvent>("handler");
    QTest::addColumn<QString>("message");
    QTest::newRow("program error")
        << TNotifyEvent([](TObject *) { throw EFOpenError(QStringLiteral("无法打开文件")); })
        << QStringLiteral("无法打开文件");
    QTest::newRow("standard error")
        << TNotifyEvent([](TObject *) { throw std::runtime_error("out of range"); })
        << QStringLiteral("out of range");
    QTest::newRow("anything else")
        << TNotifyEvent([](TObject *) { throw 42; }) << QStringLiteral("发生了未知错误。");
}

void ErrorFunnelTest::eachErrorIsShownWithItsMessage()
{
    QFETCH(TNotifyEvent, handler);
    QFETCH(QString, message);
    application().Dispatch(handler, nullptr);
    QCOMPARE(application().shown, QStringList{message});
}

void ErrorFunnelTest::errorsWhileShowingAnErrorWaitForTheBox()
{
    application().whileShowing = [](TObject *) {
        for (const char *message : {"second", "first", "third", "second"})
            Application->Dispatch(failWith(message), nullptr);
    };
    application().Dispatch(failWith("first"), nullptr);
    QCOMPARE(application().shown, QStringList({"first", "second", "third"}));
}

// The session ends the program: its windows close, the box with them.
void ErrorFunnelTest::waitingErrorsGoToStandardErrorOnceTheWindowIsGone()
{
    application().whileShowing = [](TObject *) {
        Application->Dispatch(failWith("second"), nullptr);
        mainForm->hide();
    };
    QTest::ignoreMessage(QtWarningMsg, "second");
    application().Dispatch(failWith("first"), nullptr);
    QCOMPARE(application().shown, QStringList{"first"});

    // Nothing is left waiting for the next error.
    application().Dispatch(failWith("third"), nullptr);
    QCOMPARE(application().shown, QStringList({"first", "third"}));
}

void ErrorFunnelTest::errorBoxShowsTheMessageAsWritten()
{
    // A folder's name is whatever its maker chose; the box must not read it as markup.
    const QString message =
        QStringLiteral("无法打开文件“/home/u/<b>读</b> &amp; <i>x</i>/xoxox.txt”");
    QString read;
    QTimer::singleShot(0, [&read] {
        // Every box is closed however this ends, so that a fault fails the test rather than
        // leaving it waiting on a box nobody closes.
        const auto closeBoxes = qScopeGuard([] {
            for (QWidget *widget : QApplication::topLevelWidgets())
                if (auto *box = qobject_cast<QMessageBox *>(widget); box && box->isVisible())
                    box->done(0);
        });
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        QVERIFY(box);
        auto *label = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
        QVERIFY(label);
        read = QAccessible::queryAccessibleInterface(label)->text(QAccessible::Name);
    });
    application().showBox = true;
    application().Dispatch([message](TObject *) { throw EFOpenError(message); }, nullptr);
    application().showBox = false;
    QCOMPARE(read, message);
}

int main(int argc, char *argv[])
{
    RecordingApplication application(argc, argv);
    application.CreateForm(mainForm);
    ErrorFunnelTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_error_funnel.moc"
