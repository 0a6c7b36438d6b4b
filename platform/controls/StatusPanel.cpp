#include "StatusPanel.h"

#include <QPainter>
#include <QStyle>

StatusPanel::StatusPanel(const QString &text, QWidget *parent)
    : QLabel(text, parent)
{
    setTextFormat(Qt::PlainText);
}

QSize StatusPanel::minimumSizeHint() const
{
    const QFontMetrics metrics = fontMetrics();
    const QSize ellipsis(metrics.horizontalAdvance(QStringLiteral("…")), metrics.height());
    return ellipsis.grownBy(contentsMargins()).boundedTo(sizeHint());
}

void StatusPanel::paintEvent(QPaintEvent *)
{
    // As a label draws plain text, with what does not fit elided as one string, so that
    // Qt keeps grapheme clusters together and orders mixed directions across the faces.
    const QRect area = contentsRect();
    const QString shown = fontMetrics().elidedText(text(), Qt::ElideRight, area.width());
    QPainter painter(this);
    style()->drawItemText(&painter, area, QStyle::visualAlignment(layoutDirection(), alignment()),
                          palette(), isEnabled(), shown, foregroundRole());
}
