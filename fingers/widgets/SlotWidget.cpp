#include "SlotWidget.h"

#include "AccentColours.h"
#include "PictureFilter.h"
#include "PicturePool.h"
#include "PictureView.h"

#include <QApplication>
#include <QFileDialog>
#include <QFutureWatcher>
#include <QGridLayout>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

#include <cmath>

namespace fingers {

namespace {

// The height of a line of the slot's words in `label`'s font. A desktop font without Chinese
// (DejaVu Sans, say) has them drawn by a fallback face whose lines are taller than its own:
// a line reserved at the font's own height grows when its words come, and a window that
// opened just tall enough then needs a scroll bar.
int lineOfWordsHeight(const QLabel *label)
{
    return label->fontMetrics()
        .boundingRect(QRect(), 0, QStringLiteral("斗 (o)，很有把握"))
        .height();
}

QPushButton *smallButton(const QString &text, QWidget *parent)
{
    auto *button = new QPushButton(text, parent);
    // Inside a dialog a push button is auto-default and Enter may press it; with this off, a stray
    // Enter cannot turn a picture or set a call.
    button->setAutoDefault(false);
    return button;
}

} // namespace

SlotWidget::SlotWidget(const QString &finger, QWidget *parent)
    : QGroupBox(finger, parent)
    , m_finger(finger)
    , m_view(new PictureView(this))
    , m_call(new QLabel(this))
    , m_confidence(new QLabel(this))
    , m_advice(new QLabel(this))
    , m_turnLeft(smallButton(QStringLiteral("↺ 左转"), this))
    , m_turnRight(smallButton(QStringLiteral("右转 ↻"), this))
    , m_whole(smallButton(QStringLiteral("整张图片"), this))
    , m_whorl(smallButton(QStringLiteral("定为斗"), this))
    , m_loop(smallButton(QStringLiteral("定为簸箕"), this))
    , m_automatic(smallButton(QStringLiteral("用识别结果"), this))
{
    QFont callFont = m_call->font();
    callFont.setPointSizeF(callFont.pointSizeF() * 1.5);
    callFont.setBold(true);
    m_call->setFont(callFont);
    m_call->setAlignment(Qt::AlignCenter);
    m_confidence->setAlignment(Qt::AlignCenter);
    m_confidence->setMinimumHeight(lineOfWordsHeight(m_confidence));
    m_advice->setWordWrap(true);
    m_advice->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    m_advice->setMinimumHeight(lineOfWordsHeight(m_advice) * 5);
    m_advice->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // Qt names an empty label after its group box, so that a screen reader would read the
    // slot's title in its place: an empty label is hidden instead, keeping its room.
    for (QLabel *label : {m_confidence, m_advice}) {
        QSizePolicy policy = label->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        label->setSizePolicy(policy);
    }
    m_whorl->setToolTip(QStringLiteral("斗：纹线绕成圈，有两个三角"));
    m_loop->setToolTip(QStringLiteral("簸箕：纹线从一边进、同一边出，有一个三角"));
    m_whole->setToolTip(QStringLiteral("在图片上拖出一个框可只识别指尖；这里回到整张图片"));

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_view, 1);
    auto *turns = new QGridLayout;
    turns->addWidget(m_turnLeft, 0, 0);
    turns->addWidget(m_turnRight, 0, 1);
    turns->addWidget(m_whole, 1, 0, 1, 2);
    layout->addLayout(turns);
    layout->addWidget(m_call);
    layout->addWidget(m_confidence);
    auto *calls = new QGridLayout;
    calls->addWidget(m_whorl, 0, 0);
    calls->addWidget(m_loop, 0, 1);
    calls->addWidget(m_automatic, 1, 0, 1, 2);
    layout->addLayout(calls);
    layout->addWidget(m_advice);

    connect(m_view, &PictureView::openRequested, this, &SlotWidget::openDialog);
    connect(m_view, &PictureView::dropped, this, [this](const QMimeData *data) {
        const QList<QUrl> urls = data->urls();
        if (urls.size() > 1) {
            QStringList paths;
            for (const QUrl &url : urls)
                if (url.isLocalFile())
                    paths << url.toLocalFile();
            emit filesGiven(paths);
            return;
        }
        loadMime(data);
    });
    connect(m_view, &PictureView::boxDrawn, this, &SlotWidget::applyBox);
    connect(m_turnLeft, &QPushButton::clicked, this, [this] { turn(-1); });
    connect(m_turnRight, &QPushButton::clicked, this, [this] { turn(1); });
    connect(m_whole, &QPushButton::clicked, this, [this] {
        m_box = {};
        start(onDecoded(), false);
    });
    connect(m_whorl, &QPushButton::clicked, this, [this] { setUsersCall(Call::Whorl); });
    connect(m_loop, &QPushButton::clicked, this, [this] { setUsersCall(Call::Loop); });
    connect(m_automatic, &QPushButton::clicked, this, [this] { setUsersCall(std::nullopt); });
    refresh();
}

// A job still waiting for room would otherwise take it, for a picture nobody shows.
SlotWidget::~SlotWidget()
{
    if (m_working)
        picturePool().drop(m_job);
}

void SlotWidget::setHandName(const QString &hand)
{
    m_hand = hand;
    setTitle(hand + m_finger);
    refresh();
}

void SlotWidget::loadFile(const QString &path)
{
    // Drops only this widget's reference to the old pixels. A job still running holds its own
    // cv::Mat header in its request, so the data lives until that job ends.
    m_grey.release();
    start({{}, false, {}, path, 0, {}}, true);
}

void SlotWidget::loadImage(const QImage &image)
{
    m_grey.release();
    start({{}, false, image, {}, 0, {}}, true);
}

// URLs are tried before image data, so a source that offers both is read from its file. Returns
// false, with the slot unchanged, when there is neither a local file nor an image.
bool SlotWidget::loadMime(const QMimeData *data)
{
    for (const QUrl &url : data->urls()) {
        if (url.isLocalFile()) {
            loadFile(url.toLocalFile());
            return true;
        }
    }
    if (data->hasImage()) {
        loadImage(qvariant_cast<QImage>(data->imageData()));
        return true;
    }
    return false;
}

// Five photos are often chosen at once: the first is this finger's, the rest go on to the
// next fingers.
void SlotWidget::openDialog()
{
    const QStringList paths = QFileDialog::getOpenFileNames(
        this,
        QStringLiteral("选择%1%2的照片（可多选，其余依次放入后面的手指）").arg(m_hand, m_finger),
        QString(), pictureFilter());
    // A cancelled dialog gives an empty list, which matches neither branch and leaves the slot as
    // it was.
    if (paths.size() == 1)
        loadFile(paths.first());
    else if (paths.size() > 1)
        emit filesGiven(paths);
}

void SlotWidget::turn(int quarterTurns)
{
    // Adding 4 keeps the sum from going negative before the remainder: a left turn from 0 gives (0
    // - 1 + 4) % 4 = 3. The box is cleared next because its pixels are counted in the picture as
    // turned before.
    m_quarterTurns = (m_quarterTurns + quarterTurns + 4) % 4;
    m_box = {};
    start(onDecoded(), false);
}

// Turns fractions of the shown picture into pixels of the whole turned picture, so boxes can be
// drawn inside boxes. With m_box at x 100 and 200 wide, a fraction starting at 0.25 and 0.5 wide
// gives x = 100 + 50 = 150 and a width of 100.
void SlotWidget::applyBox(const QRectF &fraction)
{
    if (m_state.pictureState() != PictureState::Ready || m_turnedSize.isEmpty())
        return;
    // The shown picture is the current box (or the whole turned picture).
    const QRect shown = m_box.isEmpty() ? QRect(QPoint(), m_turnedSize) : m_box;
    m_box = QRect(shown.x() + int(std::lround(fraction.x() * shown.width())),
                  shown.y() + int(std::lround(fraction.y() * shown.height())),
                  int(std::lround(fraction.width() * shown.width())),
                  int(std::lround(fraction.height() * shown.height())));
    start(onDecoded(), false);
}

// std::nullopt takes the user's call back. No job is started, since the picture and its finding
// stay the same.
void SlotWidget::setUsersCall(std::optional<Call> call)
{
    m_state.setUsersCall(call);
    refresh();
    emit changed();
}

// The copied cv::Mat shares its pixels with m_grey, so nothing may write to them in place while a
// job runs. The image and path stay empty, as the picture is already decoded.
PictureRequest SlotWidget::onDecoded() const
{
    return {m_grey, m_photo, {}, {}, m_quarterTurns, m_box};
}

void SlotWidget::start(PictureRequest request, bool newPicture)
{
    if (newPicture) {
        m_quarterTurns = 0;
        m_box = {};
    }
    const int generation = m_state.startWork(newPicture);
    if (m_working) {
        m_waiting = Waiting{std::move(request), generation};
        // Outdated now: dropped if it has not begun on its picture.
        picturePool().drop(m_job);
    } else {
        run(std::move(request), generation);
    }
    m_view->showBusy();
    refresh();
    emit changed();
}

void SlotWidget::run(PictureRequest request, int generation)
{
    m_working = true;
    auto *watcher = new QFutureWatcher<PictureResult>(this);
    connect(watcher, &QFutureWatcher<PictureResult>::finished, this, [this, watcher, generation] {
        m_working = false;
        watcher->deleteLater();
        if (m_waiting) {
            Waiting next = std::move(*m_waiting);
            m_waiting.reset();
            run(std::move(next.request), next.generation);
        }
        // A job dropped brings no result.
        if (watcher->future().resultCount() > 0)
            finished(generation, watcher->result());
    });
    m_job = picturePool().classify(std::move(request));
    watcher->setFuture(m_job);
}

void SlotWidget::finished(int generation, const PictureResult &result)
{
    // An empty failure text means success. m_state is told first, because its answer decides
    // whether the rest of the result may touch the widget.
    const bool current = result.failure.isEmpty() ? m_state.finish(generation, result.finding)
                                                  : m_state.fail(generation, result.failure);
    if (!current)
        return;
    if (result.failure.isEmpty()) {
        m_grey = result.grey;
        m_photo = result.photo;
        m_turnedSize = result.turnedSize;
        m_view->showPicture(result.overlay, result.cores, result.deltas);
    } else {
        // After a failure no decoded picture is kept, whether the job was a new picture or a turn
        // of the old one.
        m_grey.release();
        m_view->showFailure();
    }
    refresh();
    emit changed();
}

QString SlotWidget::callDescription() const
{
    return m_hand + m_finger + QStringLiteral(" ") + callWords();
}

QString SlotWidget::callWords() const
{
    QString text = QStringLiteral("结果：") + m_state.callLine();
    if (!m_state.confidenceLine().isEmpty())
        text += QStringLiteral("，") + m_state.confidenceLine();
    return text;
}

void SlotWidget::refresh()
{
    const PictureState picture = m_state.pictureState();
    m_call->setText(m_state.callLine());
    m_call->setAccessibleName(callDescription());
    m_confidence->setText(m_state.confidenceLine());
    m_confidence->setVisible(!m_confidence->text().isEmpty());
    m_advice->setText(m_state.advice());
    m_advice->setVisible(!m_advice->text().isEmpty());
    // Screen readers name each control with its finger, e.g. 左手拇指定为斗.
    const QString finger = m_hand + m_finger;
    m_view->setAccessibleName(finger + QStringLiteral("的照片"));
    m_turnLeft->setAccessibleName(finger + QStringLiteral("向左转"));
    m_turnRight->setAccessibleName(finger + QStringLiteral("向右转"));
    m_whole->setAccessibleName(finger + QStringLiteral("取消框选"));
    m_whorl->setAccessibleName(finger + QStringLiteral("定为斗"));
    m_loop->setAccessibleName(finger + QStringLiteral("定为簸箕"));
    m_automatic->setAccessibleName(finger + QStringLiteral("用识别结果"));
    // The picture usually keeps the focus while it is classified, so its description carries
    // the call too: a screen reader reads out a change of the focused control's description,
    // where the call's own label, not focused, would change unheard.
    const QString keys =
        QStringLiteral("按空格选择图片，或按 Ctrl+V 粘贴。只识别指尖：用鼠标拖出框，"
                       "或按加号出框、方向键移动、加减号调大小、回车确认");
    m_view->setAccessibleDescription(picture == PictureState::Failed ? m_state.failure()
                                     : picture == PictureState::Empty
                                         ? keys
                                         : callWords() + QStringLiteral("。") + keys);
    if (picture == PictureState::Empty)
        m_view->showEmpty();
    const bool ready = picture == PictureState::Ready;
    // A picture already decoded turns again while its last turn is still being classified.
    QWidget *const focused = QApplication::focusWidget();
    m_turnLeft->setEnabled(!m_grey.empty());
    m_turnRight->setEnabled(!m_grey.empty());
    m_whole->setEnabled(ready && !m_box.isEmpty());
    m_automatic->setEnabled(m_state.isUsersOwn());
    m_whorl->setEnabled(!(m_state.isUsersOwn() && m_state.call() == Call::Whorl));
    m_loop->setEnabled(!(m_state.isUsersOwn() && m_state.call() == Call::Loop));
    // A button disabled while it has the focus would pass it to the next button, on which
    // the next key press would act (定为斗 pressed twice setting the finger to 簸箕): the
    // slot's picture takes it instead.
    if (focused && !focused->isEnabled() && isAncestorOf(focused))
        m_view->setFocus();
    applyColours();
}

// Also when the desktop's colours change: set from the colours of before, the call and the
// reason would keep them, a dark text on a desktop turned dark.
void SlotWidget::applyColours()
{
    const QColor background = palette().window().color();
    m_advice->setStyleSheet(m_state.pictureState() == PictureState::Failed
                                ? QStringLiteral("color: %1;").arg(failureColour(background).name())
                                : QString());
    QPalette palette = m_call->palette();
    palette.setColor(QPalette::WindowText, m_state.isUsersOwn() ? usersOwnColour(background)
                                                                : this->palette().text().color());
    m_call->setPalette(palette);
}

void SlotWidget::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::PaletteChange)
        applyColours();
    QGroupBox::changeEvent(event);
}

} // namespace fingers
