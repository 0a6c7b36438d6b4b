#pragma once
// How to photograph a fingertip so it can be read: a drawing of a phone held close over
// one fingertip, lit from the side, on a plain ground, beside four short rules.

#include <QWidget>

namespace fingers {

class PhotoDrawing : public QWidget {
public:
    explicit PhotoDrawing(QWidget *parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
};

// The drawing and the rules, side by side.
QWidget *makePhotoHint(QWidget *parent);

} // namespace fingers
