#pragma once
// How to photograph a fingertip so it can be read: a drawing of a phone held close over
// one fingertip, lit from the side, on a plain ground, beside four short rules.

#include <QWidget>

class QLayout;

namespace fingers {

class PhotoDrawing : public QWidget {
public:
    explicit PhotoDrawing(QWidget *parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
};

// The drawing and the rules side by side, as widgets of `parent`: a container widget of
// their own would be named after the group box round them, read again by screen readers.
QLayout *makePhotoHint(QWidget *parent);

} // namespace fingers
