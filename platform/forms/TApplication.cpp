#include "TApplication.h"

#include "AccessibleControls.h"
#include "LegacyWindowTitle.h"
#include "PngDecoder.h"
#include "QtTranslations.h"
#include "SessionEnd.h"
#include "SongFace.h"
#include "SysUtils.h"
#include "TForm.h"
#include "TextDecoding.h"

#include <QIcon>
#include <QMessageBox>

TApplication *Application = nullptr;

namespace {

QString messageOf(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const Exception &e) {
        return e.Message;
    } catch (const std::exception &e) {
        return decodeSystemText(e.what());
    } catch (...) {
        return QStringLiteral("发生了未知错误。");
    }
}

} // namespace

TApplication::TApplication(int &argc, char **argv)
    : m_qtApplication(argc, argv)
    , m_sessionEnd(std::make_unique<SessionEnd>())
{
    Application = this;
    setEventDispatcher(this);
}

TApplication::~TApplication()
{
    // Clearing the forms here, rather than leaving it to member destruction, means their
    // destructors still find the dispatcher and Application set.
    m_forms.clear();
    setEventDispatcher(nullptr);
    Application = nullptr;
}

void TApplication::Initialize()
{
    songface::install();
    QApplication::setWindowIcon(
        QIcon(QPixmap::fromImage(readPng(QStringLiteral(":/icons/tessaryn.png")))));
    QGuiApplication::setDesktopFileName(QStringLiteral(TESSARYN_APP_ID));
    m_qtTranslations = installQtTranslations(QLocale());
    installAccessibleControls();
}

void TApplication::adoptForm(std::unique_ptr<TForm> form)
{
    // A plain pointer to a form that m_forms owns, taken before the move below empties `form`.
    if (!m_mainForm)
        m_mainForm = form.get();
    m_forms.push_back(std::move(form));
}

void TApplication::Run()
{
    if (!m_mainForm)
        return;
    m_mainForm->show();
    // The flag spans exec() alone, so an exit() before or after the loop keeps its own exit code.
    SessionEnd::setMessageLoopRunning(true);
    QApplication::exec();
    SessionEnd::setMessageLoopRunning(false);
}

void TApplication::Dispatch(const TNotifyEvent &handler, TObject *sender)
{
    if (!handler)
        return;
    std::exception_ptr error;
    try {
        handler(sender);
    } catch (...) {
        error = std::current_exception();
    }
    // Reported once the handler has unwound, so the error box runs outside the catch.
    if (error)
        HandleException(error);
}

void TApplication::HandleException(std::exception_ptr error)
{
    const QString message = messageOf(error);
    if (m_handlingException) {
        if (message != m_shownError && !m_waitingErrors.contains(message))
            m_waitingErrors.append(message);
        return;
    }
    m_handlingException = true;
    for (QString next = message;;) {
        m_shownError = next;
        try {
            ShowException(next);
        } catch (...) {
            qWarning("%s", qUtf8Printable(messageOf(std::current_exception())));
        }
        if (m_waitingErrors.isEmpty())
            break;
        // The session closed the window together with the box: nobody is left to read a
        // further box, and it would hold the program open.
        if (m_mainForm && !m_mainForm->isVisible()) {
            for (const QString &unread : std::as_const(m_waitingErrors))
                qWarning("%s", qUtf8Printable(unread));
            m_waitingErrors.clear();
            break;
        }
        next = m_waitingErrors.takeFirst();
    }
    m_shownError.clear();
    m_handlingException = false;
}

void TApplication::ShowException(const QString &message)
{
    QMessageBox box(QMessageBox::Critical, Title, message, QMessageBox::Ok, m_mainForm);
    // The message names files and folders as they are, which may look like markup.
    box.setTextFormat(Qt::PlainText);
    box.winId(); // its native window, so the title in it reads right before it shows
    fixLegacyWindowTitle(&box);
    box.exec();
}
