#pragma once

#include <QPlainTextEdit>
#include <QTextOption>

#include <optional>

// The lines of a text box.
class TStrings {
public:
    explicit TStrings(QPlainTextEdit &editor)
        : m_editor(editor)
    {
    }

    void Clear();
    // Replaces the lines with the text of a file (see TextFile.h for how it is read and
    // decoded). Throws EFOpenError, leaving the lines as they were, when it cannot be read.
    void LoadFromFile(const QString &fileName);

private:
    QPlainTextEdit &m_editor;
    // The box's own wrapping, as the form data left it, taken at the first load.
    std::optional<QTextOption::WrapMode> m_wordWrap;
};

// A multi-line text box. Tab moves the focus on, as in every other control of a form.
class TMemo : public QPlainTextEdit {
    Q_OBJECT

public:
    explicit TMemo(QWidget *parent = nullptr);

    TStrings *const Lines;

private:
    TStrings m_lines{*this};
};
