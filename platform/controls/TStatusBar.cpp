#include "TStatusBar.h"

#include "StatusPanel.h"

#include <QEvent>
#include <QFontInfo>
#include <QToolTip>

TStatusBar::TStatusBar(QWidget *parent)
    : QStatusBar(parent)
{
    setSizeGripEnabled(false);
}

QStringList TStatusBar::Panels() const
{
    QStringList texts;
    for (const StatusPanel *panel : m_panels)
        texts.append(panel->text());
    return texts;
}

void TStatusBar::setPanels(const QStringList &texts)
{
    qDeleteAll(m_panels);
    m_panels.clear();
    for (qsizetype i = 0; i < texts.size(); ++i) {
        auto *panel = new StatusPanel(texts.at(i), this);
        panel->setObjectName(QStringLiteral("Panel%1").arg(i));
        m_panels.append(panel);
    }
    // The panels take their font before the bar lays them out: measured in the window's
    // face first, their texts would be shaped (and their glyphs loaded) once for nothing.
    useSystemFont();
    for (qsizetype i = 0; i < m_panels.size(); ++i)
        addWidget(m_panels.at(i), i == m_panels.size() - 1 ? 1 : 0);
}

void TStatusBar::changeEvent(QEvent *event)
{
    // The window's font reaches every child; the panels keep the system font regardless.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::PaletteChange)
        useSystemFont();
    QStatusBar::changeEvent(event);
}

void TStatusBar::useSystemFont()
{
    // Characters the system face lacks come from the window's face, which is loaded already;
    // left to itself, the system would load a second Chinese face for them.
    QFont tooltipFont = QToolTip::font();
    tooltipFont.setFamilies({QFontInfo(tooltipFont).family(), font().family()});
    // The bar's own button-text colour: the system's, or the skin's on a skinned bar, whose
    // face is the skin's too.
    const QColor textColour = palette().color(QPalette::ButtonText);
    for (StatusPanel *panel : std::as_const(m_panels)) {
        panel->setFont(tooltipFont);
        QPalette palette = panel->palette();
        palette.setColor(QPalette::WindowText, textColour);
        panel->setPalette(palette);
    }
}
