#pragma once

// This folder holds the application object (here) and the forms it creates (TForm.h), the
// top of the platform layer: they use every other folder of it, and nothing uses them but
// the program, its window and the tests.
//
// The application object: owns the Qt application and the forms, runs the message loop
// and is the one funnel for errors. Every event handler runs through Dispatch(); an
// exception that escapes it is caught there, before it can unwind into Qt, and is shown
// in an error box titled with the application title. Then the program goes on. When the
// session ends the program (SIGTERM, SIGHUP, a lost display), it ends with exit code 0.

#include "EventDispatcher.h"

#include <QApplication>
#include <QString>
#include <QStringList>

#include <exception>
#include <memory>
#include <vector>

class QTranslator;
class SessionEnd;
class TForm;

class TApplication : public EventDispatcher {
public:
    TApplication(int &argc, char **argv);
    ~TApplication();
    TApplication(const TApplication &) = delete;
    TApplication &operator=(const TApplication &) = delete;

    // Prepares fonts, the program icon, Qt's own texts in the user's language and what
    // screen readers are told about the controls; call once before creating forms.
    void Initialize();

    // Creates a form; the first one created becomes the main form.
    template <class Form> void CreateForm(Form *&reference)
    {
        auto form = std::make_unique<Form>();
        reference = form.get();
        adoptForm(std::move(form));
    }

    // Shows the main form and runs the message loop until it closes.
    void Run();

    // Runs an event handler; what it throws goes to HandleException.
    void Dispatch(const TNotifyEvent &handler, TObject *sender) override;

    // Reports an error through ShowException. An error raised while one is being shown
    // (by a handler that runs in the error box's event loop) waits until that box is
    // closed, so boxes never pile up on one another; a message already on screen or waiting
    // is not repeated. Errors still waiting when the main form has closed with the box (the
    // session ends) go to standard error.
    void HandleException(std::exception_ptr error);

    // The caption of error boxes (the taskbar shows the main form's own title).
    QString Title;

protected:
    // Shows one error's message: the error box, or a recorder in tests.
    virtual void ShowException(const QString &message);

private:
    void adoptForm(std::unique_ptr<TForm> form);

    QApplication m_qtApplication;
    std::unique_ptr<SessionEnd> m_sessionEnd;
    std::unique_ptr<QTranslator> m_qtTranslations;
    std::vector<std::unique_ptr<TForm>> m_forms;
    TForm *m_mainForm = nullptr;
    bool m_handlingException = false;
    QString m_shownError;
    QStringList m_waitingErrors;
};

extern TApplication *Application;
