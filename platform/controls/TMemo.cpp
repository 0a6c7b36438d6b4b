/*
 * Forwards operations on Lines to the editor itself, so the text is held only there.
 */
#include "TMemo.h"

#include "TextFile.h"

void TStrings::Clear()
{
    m_editor.clear();
}

void TStrings::LoadFromFile(const QString &fileName)
{
    m_editor.setPlainText(loadTextFile(fileName));
}

TMemo::TMemo(QWidget *parent)
    : QPlainTextEdit(parent)
    , Lines(&m_lines)
{
    setTabChangesFocus(true);
}
