#pragma once

#include <QLabel>

// One text panel of a status bar: a label drawn by Qt in one font with its fallback faces.
// A panel narrower than its text shows the text's start and an ellipsis rather than a cut,
// so its minimum width is that of the ellipsis and not of the whole text.
class StatusPanel : public QLabel {
    Q_OBJECT

public:
    StatusPanel(const QString &text, QWidget *parent);

    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
};
