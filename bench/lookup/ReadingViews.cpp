/*
 * Puts a reading on screen either by moving the selection in Form1's ComboBox, which leaves the
 * work to whatever reacts to it, or by loading the file into a separate window that copied its
 * look from a model box once.
 */
#include "ReadingViews.h"

#include "FingerprintCodes.h"
#include "ReadingLookup.h"
#include "Unit1.h"

#include <QFile>
#include <QStringDecoder>

#include <stdexcept>

void ProgramView::choose(int index)
{
    Form1->ComboBox->setCurrentIndex(index);
}

QPlainTextEdit &ProgramView::textBox()
{
    return *Form1->Memo_show;
}

FloorView::FloorView(const QPlainTextEdit &model)
{
    // Names are worked out here so that choose() spends no time on them.
    for (const QString &code : reading::codeList())
        m_fileNames.append(reading::readingFileName(code));
    m_window.resize(model.window()->size());
    m_window.setFont(model.window()->font());
    m_textBox.setGeometry(model.geometry());
    m_textBox.setFont(model.font());
    m_textBox.setLineWrapMode(model.lineWrapMode());
    m_textBox.setWordWrapMode(model.wordWrapMode());
    m_textBox.setVerticalScrollBarPolicy(model.verticalScrollBarPolicy());
    m_textBox.setHorizontalScrollBarPolicy(model.horizontalScrollBarPolicy());
    m_window.show();
}

void FloorView::choose(int index)
{
    QFile file(m_fileNames.at(index));
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read " + file.fileName().toStdString());
    // The decoder drops a leading byte-order mark, so it does not reach the text.
    QStringDecoder decoder(QStringDecoder::Utf8);
    // Emptying the box first is the cheaper way: setPlainText over a long text costs more
    // than clear() and setPlainText together.
    m_textBox.clear();
    m_textBox.setPlainText(decoder.decode(file.readAll()));
}
