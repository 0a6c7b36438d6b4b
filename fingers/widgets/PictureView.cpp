/*
 * Paints a picture, its markers and a selection box according to one mode, and turns mouse,
 * keyboard and drop input into signals. The show methods set the mode and schedule a repaint;
 * paintEvent then draws from the stored state alone. Mouse and keyboard edit the same box, in
 * widget pixels, and both hand it over through takeBox, which converts it to fractions of the
 * picture. Painting and box handling share pictureRect, so marks, boxes and picture stay aligned
 * at whatever size the widget has.
 */
#include "PictureView.h"

#include "AccentColours.h"
#include "PictureRole.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>

#include <algorithm>

namespace fingers {

namespace {

// A box smaller than this is a click, not a box.
constexpr int MinBoxSide = 12;

} // namespace

PictureView::PictureView(QWidget *parent)
    : QWidget(parent)
{
    showAsPicture(this);
    setFocusPolicy(Qt::StrongFocus);
    setAcceptDrops(true);
    setCursor(Qt::PointingHandCursor);
    setMinimumSize(150, 170);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

QSize PictureView::sizeHint() const
{
    return {180, 210};
}

void PictureView::showEmpty()
{
    m_mode = Mode::Empty;
    // The old cores and deltas may stay: paintEvent draws markers only over a picture that is not
    // null.
    m_picture = {};
    update();
}

// Keeps the picture, which paintEvent shows through a veil; leaving Picture mode also stops new
// boxes until the next result.
void PictureView::showBusy()
{
    // A box put up from the keyboard belongs to the picture it was put on.
    m_mode = Mode::Busy;
    m_box = {};
    update();
}

void PictureView::showPicture(const QImage &overlay, const QList<QPointF> &cores,
                              const QList<QPointF> &deltas)
{
    m_mode = Mode::Picture;
    m_picture = overlay;
    m_cores = cores;
    m_deltas = deltas;
    setCursor(Qt::CrossCursor);
    update();
}

void PictureView::showFailure()
{
    m_mode = Mode::Failure;
    m_picture = {};
    setCursor(Qt::PointingHandCursor);
    update();
}

// The picture's place in widget pixels, worked out afresh so that it follows each resize. A
// 400x400 picture in a 180x210 widget gets 172x172 at (4, 19). Empty when there is no picture,
// which callers must check before dividing by its sides.
QRect PictureView::pictureRect() const
{
    if (m_picture.isNull())
        return {};
    const QSize shown =
        m_picture.size().scaled(rect().adjusted(4, 4, -4, -4).size(), Qt::KeepAspectRatio);
    QRect area(QPoint(), shown);
    area.moveCenter(rect().center());
    return area;
}

void PictureView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.fillRect(rect(), palette().base());
    if (!m_picture.isNull()) {
        painter.drawImage(pictureRect(), m_picture);
        paintMarkers(painter);
    }

    QString text;
    switch (m_mode) {
    case Mode::Empty:
        text = QStringLiteral("把图片拖到这里\n或点击选择\n或按 Ctrl+V 粘贴");
        break;
    case Mode::Busy:
        text = QStringLiteral("正在识别…");
        break;
    case Mode::Failure:
        text = QStringLiteral("这张图片无法识别\n\n点击换一张图片");
        break;
    case Mode::Picture:
        break;
    }
    if (!text.isEmpty()) {
        // The busy sign veils the picture in the background's own colour, so that the
        // text's colour reads on it as on the background.
        if (m_mode == Mode::Busy) {
            QColor veil = palette().base().color();
            veil.setAlpha(170);
            painter.fillRect(rect(), veil);
        }
        painter.setPen(m_mode == Mode::Failure ? failureColour(palette().base().color())
                                               : palette().text().color());
        painter.drawText(rect().adjusted(8, 8, -8, -8), Qt::AlignCenter | Qt::TextWordWrap, text);
    }
    if (!m_box.isNull()) {
        painter.setPen(QPen(QColor(255, 200, 0), 2, Qt::DashLine));
        painter.drawRect(m_box);
    }
    painter.setPen(palette().mid().color());
    // drawRect with a thin pen reaches one pixel past the width and height, so without the -1 the
    // right and bottom edges would fall outside the widget.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    if (hasFocus()) {
        QStyleOptionFocusRect option;
        option.initFrom(this);
        option.rect = rect().adjusted(2, 2, -2, -2);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
    }
}

// Red circles for cores, blue triangles for deltas, as the overlay and the advice have them.
void PictureView::paintMarkers(QPainter &painter) const
{
    const QRectF area = pictureRect();
    // The marker's radius is 6% of the shorter side, about 10 for 172 pixels; below 100 pixels the
    // floor of 6 takes over.
    const double size = std::max(6.0, 0.06 * std::min(area.width(), area.height()));
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    const auto at = [&](const QPointF &fraction) {
        return QPointF(area.x() + fraction.x() * area.width(),
                       area.y() + fraction.y() * area.height());
    };
    painter.setPen(QPen(QColor(230, 40, 40), 2.5));
    for (const QPointF &core : m_cores)
        painter.drawEllipse(at(core), size, size);
    painter.setPen(QPen(QColor(20, 120, 230), 2.5));
    for (const QPointF &delta : m_deltas) {
        const QPointF centre = at(delta);
        // The corners lie about `size` from the centre, 0.87 standing for the sine of 60 degrees,
        // so the triangle is equilateral and matches the circles' reach.
        const QPolygonF triangle{centre + QPointF(0, -size),
                                 centre + QPointF(-0.87 * size, 0.5 * size),
                                 centre + QPointF(0.87 * size, 0.5 * size)};
        painter.drawPolygon(triangle);
    }
    painter.restore();
}

void PictureView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        m_pressed = event->position().toPoint();
}

void PictureView::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_pressed || m_mode != Mode::Picture)
        return;
    // Normalized because a drag up or to the left gives negative sides; cut to the picture so that
    // the fractions stay within 0..1.
    m_box = QRect(*m_pressed, event->position().toPoint()).normalized() & pictureRect();
    update();
}

void PictureView::mouseReleaseEvent(QMouseEvent *event)
{
    if (!m_pressed || event->button() != Qt::LeftButton)
        return;
    m_pressed.reset();
    // A press without a drag leaves a null box, whose sides are 0, so it counts as a click too.
    // One short side is enough: 80x5 opens the dialog.
    if (m_box.width() < MinBoxSide || m_box.height() < MinBoxSide) {
        m_box = {};
        update();
        emit openRequested();
        return;
    }
    takeBox();
}

// The box is copied and cleared before the signal, since a receiver may change this view while it
// runs. The area is a QRectF to keep the divisions fractional: a box 43 wide on a picture 172 wide
// gives 0.25.
void PictureView::takeBox()
{
    const QRect box = m_box;
    m_box = {};
    update();
    const QRectF area = pictureRect();
    emit boxDrawn(QRectF((box.x() - area.x()) / area.width(), (box.y() - area.y()) / area.height(),
                         box.width() / area.width(), box.height() / area.height()));
}

// The box from the keyboard: + shows one over the middle half and then shrinks it, -
// grows it, the arrows move it, Enter takes it and Escape drops it.
bool PictureView::keyBox(int key)
{
    // False means the key was not used, and keyPressEvent goes on with it: thus Enter takes a box
    // that is up, but otherwise opens the dialog.
    const QRect area = pictureRect();
    if (m_mode != Mode::Picture || area.isEmpty())
        return false;
    if (m_box.isNull() && (key == Qt::Key_Plus || key == Qt::Key_Equal)) {
        m_box = QRect(0, 0, area.width() / 2, area.height() / 2);
        m_box.moveCenter(area.center());
        update();
        return true;
    }
    if (m_box.isNull())
        return false;
    const QPoint centre = m_box.center();
    // A twentieth of the picture per key press, 8 pixels for 172; at least 1, or the arrows would
    // do nothing on a side under 20.
    const int stepX = std::max(1, area.width() / 20), stepY = std::max(1, area.height() / 20);
    switch (key) {
    case Qt::Key_Plus:
    case Qt::Key_Equal:
        // Whole-number steps: a width of 86 shrinks to 68, then 54, and stops at 12.
        m_box.setSize(QSize(std::max(MinBoxSide, m_box.width() * 4 / 5),
                            std::max(MinBoxSide, m_box.height() * 4 / 5)));
        break;
    case Qt::Key_Minus:
        m_box.setSize(m_box.size() * 5 / 4);
        break;
    case Qt::Key_Left:
        m_box.translate(-stepX, 0);
        break;
    case Qt::Key_Right:
        m_box.translate(stepX, 0);
        break;
    case Qt::Key_Up:
        m_box.translate(0, -stepY);
        break;
    case Qt::Key_Down:
        m_box.translate(0, stepY);
        break;
    case Qt::Key_Escape:
        m_box = {};
        update();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        takeBox();
        return true;
    default:
        return false;
    }
    // setSize holds the top left corner still, so a resized box is put back on its old centre. For
    // a move, a picture 172 wide at x 4 keeps a box 86 wide between x 4 and 90.
    if (key == Qt::Key_Plus || key == Qt::Key_Equal || key == Qt::Key_Minus)
        m_box.moveCenter(centre);
    else // moved against an edge, the box stops there and keeps its size
        m_box.moveTo(
            std::max(area.left(), std::min(m_box.x(), area.x() + area.width() - m_box.width())),
            std::max(area.top(), std::min(m_box.y(), area.y() + area.height() - m_box.height())));
    // A box grown past the picture's edge is cut there.
    m_box = m_box.intersected(area);
    update();
    return true;
}

void PictureView::keyPressEvent(QKeyEvent *event)
{
    if (keyBox(event->key()))
        return;
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        emit openRequested();
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

void PictureView::dragEnterEvent(QDragEnterEvent *event)
{
    // Qt delivers a drop only after the drag was accepted here. Whether the URLs name local files
    // is left to the receiver.
    if (event->mimeData()->hasUrls() || event->mimeData()->hasImage())
        event->acceptProposedAction();
}

void PictureView::dropEvent(QDropEvent *event)
{
    event->acceptProposedAction();
    // The data belongs to the drag, so receivers must read it during the signal and not keep the
    // pointer.
    emit dropped(event->mimeData());
}

} // namespace fingers
