#include "TMemo.h"

#include "TextFile.h"

#include <QTextBoundaryFinder>

namespace {

// Longer than any line of a text box, yet short enough that breaking it the usual way costs
// nothing to speak of (see LoadFromFile).
constexpr qsizetype LongestUsualWord = 1000;

// Whether the text holds a stretch longer than LongestUsualWord with nowhere to break a line.
bool hasOverlongWord(const QString &text)
{
    QTextBoundaryFinder breaks(QTextBoundaryFinder::Line, text);
    qsizetype previous = 0;
    for (qsizetype next = breaks.toNextBoundary(); next >= 0; next = breaks.toNextBoundary()) {
        if (next - previous > LongestUsualWord)
            return true;
        previous = next;
    }
    return false;
}

} // namespace

void TStrings::Clear()
{
    m_editor.clear();
    // An overlong reading's breaking anywhere goes with it: what the user types into the
    // emptied box wraps between words, as the box's own wrapping has it.
    if (m_wordWrap)
        m_editor.setWordWrapMode(*m_wordWrap);
}

void TStrings::LoadFromFile(const QString &fileName)
{
    const QString text = loadTextFile(fileName);
    if (!m_wordWrap)
        m_wordWrap = m_editor.wordWrapMode();
    // A word too long for a line is broken at the box's width either way, but Qt, wrapping
    // at words where it can, first seeks the word's end for every line of it: a word of a
    // megabyte would hold the window for minutes. Such a text is broken anywhere at once.
    const QTextOption::WrapMode wrap =
        hasOverlongWord(text) ? QTextOption::WrapAnywhere : *m_wordWrap;
    if (m_editor.wordWrapMode() != wrap) {
        // Emptied first, so that the change of wrapping does not lay out the old text again.
        m_editor.clear();
        m_editor.setWordWrapMode(wrap);
    }
    m_editor.setPlainText(text);
}

TMemo::TMemo(QWidget *parent)
    : QPlainTextEdit(parent)
    , Lines(&m_lines)
{
    setTabChangesFocus(true);
}
