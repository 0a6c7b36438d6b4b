#pragma once

// The real main window, shown, with a fresh temporary folder as the working directory, where
// the lookup looks reading files up. The previous working directory comes back afterwards.
// For tests that link the window (the ui library).

#include "Unit1.h"

#include <QDir>
#include <QTemporaryDir>

#include <memory>

class FormInTemporaryDirectory {
public:
    FormInTemporaryDirectory()
        : m_previousDirectory(QDir::currentPath())
    {
        if (m_directory.isValid() && QDir::setCurrent(m_directory.path())) {
            m_form = std::make_unique<TForm1>();
            m_form->show();
        }
    }
    ~FormInTemporaryDirectory()
    {
        m_form.reset();
        QDir::setCurrent(m_previousDirectory);
    }
    FormInTemporaryDirectory(const FormInTemporaryDirectory &) = delete;
    FormInTemporaryDirectory &operator=(const FormInTemporaryDirectory &) = delete;

    // False when the folder could not be made or entered; there is no form then.
    bool isValid() const { return m_form != nullptr; }
    TForm1 *form() const { return m_form.get(); }
    QString path() const { return m_directory.path(); }
    QString filePath(const QString &name) const { return m_directory.filePath(name); }

private:
    QTemporaryDir m_directory;
    QString m_previousDirectory;
    std::unique_ptr<TForm1> m_form;
};
