#pragma once

// The two ways the lookup benchmarks show a reading. ProgramView is the program itself: a
// change of the code drop-down of the real main window, which runs the program's own lookup.
// FloorView is the least the same work can cost in Qt: read the bytes, decode them as UTF-8
// and hand the text to a plain text box of the same size, font and wrapping.

#include <QPlainTextEdit>
#include <QString>
#include <QStringList>
#include <QWidget>

class ReadingView {
public:
    virtual ~ReadingView() = default;
    // Shows the reading of entry `index` of the code list.
    virtual void choose(int index) = 0;
    virtual QPlainTextEdit &textBox() = 0;
};

// Needs Form1 created and shown.
class ProgramView : public ReadingView {
public:
    void choose(int index) override;
    QPlainTextEdit &textBox() override;
};

class FloorView : public ReadingView {
public:
    // Copies the window's size and the text box's place, font and wrapping from `model`.
    explicit FloorView(const QPlainTextEdit &model);

    void choose(int index) override;
    QPlainTextEdit &textBox() override { return m_textBox; }

private:
    QStringList m_fileNames;
    QWidget m_window;
    QPlainTextEdit m_textBox{&m_window};
};
