#pragma once
// A slot's picture: the overlay scaled to fit, a busy sign while the classifier works, a
// prompt when empty and a word when the picture failed. It takes dropped files and
// images, opens the file dialog on a click or Enter/Space, and lets the user draw a box
// round the fingertip with the mouse or the keyboard.

#include <QImage>
#include <QList>
#include <QPointF>
#include <QRect>
#include <QWidget>

#include <optional>

class QMimeData;

namespace fingers {

class PictureView : public QWidget {
    Q_OBJECT
public:
    explicit PictureView(QWidget *parent = nullptr);

    void showEmpty();
    void showBusy();
    // Cores and deltas in fractions of `overlay`: marked again at a size that stays
    // visible however small the picture is shown.
    void showPicture(const QImage &overlay, const QList<QPointF> &cores,
                     const QList<QPointF> &deltas);
    // The reason is the slot's to show, beside the picture.
    void showFailure();

    // The picture shown: the turned picture, or the part of it in the user's box.
    QSize pictureSize() const { return m_picture.size(); }

    QSize sizeHint() const override;

signals:
    void openRequested();
    void dropped(const QMimeData *data);
    // A box the user drew, in fractions (0..1) of the shown picture.
    void boxDrawn(const QRectF &fraction);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    QRect pictureRect() const;
    void takeBox();
    bool keyBox(int key);
    void paintMarkers(QPainter &painter) const;

    enum class Mode { Empty, Busy, Picture, Failure } m_mode = Mode::Empty;
    QImage m_picture;
    QList<QPointF> m_cores;
    QList<QPointF> m_deltas;
    std::optional<QPoint> m_pressed;
    QRect m_box;
};

} // namespace fingers
