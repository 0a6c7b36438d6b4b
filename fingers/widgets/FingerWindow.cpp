/*
 * Lays out the recognition window and routes pictures, from a drop, a paste or a caller's list,
 * into the five slots. Each slot answers through two signals: changed makes the window work out
 * the whole code anew, and filesGiven sends files back through fillFrom, so that surplus ones flow
 * on to later empty slots. The code is not stored; code() builds it from the slots' states
 * whenever it is needed. Once it is complete, showReading hands it to the main program.
 */
#include "FingerWindow.h"

#include "MainProgram.h"
#include "PhotoHint.h"
#include "SlotWidget.h"

#include <QApplication>
#include <QButtonGroup>
#include <QClipboard>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QShortcut>
#include <QStyle>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>

namespace fingers {

namespace {

const char *const FingerNames[FingerCount] = {"拇指", "食指", "中指", "无名指", "小指"};

// Links to anything but local files are skipped, so the list can be empty even when the data has
// URLs.
QStringList localFiles(const QMimeData *data)
{
    QStringList paths;
    for (const QUrl &url : data->urls())
        if (url.isLocalFile())
            paths << url.toLocalFile();
    return paths;
}

} // namespace

// The widgets made here without a parent get one when their layout is installed or the scroll area
// takes them, and the window then owns them.
FingerWindow::FingerWindow(QWidget *parent)
    : QMainWindow(parent)
    , m_man(new QRadioButton(QStringLiteral("男 (左手)")))
    , m_woman(new QRadioButton(QStringLiteral("女 (右手)")))
    , m_code(new QLabel)
    , m_codeHint(new QLabel)
    , m_showReading(new QPushButton(QStringLiteral("查看解读(&R)")))
{
    setWindowTitle(QStringLiteral("Tessaryn指纹识别"));
    setAcceptDrops(true);

    auto *handBox = new QGroupBox(QStringLiteral("拍哪只手"), this);
    auto *handLayout = new QVBoxLayout(handBox);
    handLayout->addWidget(m_man);
    handLayout->addWidget(m_woman);
    auto *order = new QLabel(QStringLiteral("从拇指到小指，\n每个手指放一张照片。"), handBox);
    handLayout->addWidget(order);
    handLayout->addStretch();
    auto *hands = new QButtonGroup(this);
    hands->addButton(m_man);
    hands->addButton(m_woman);
    // Set before buttonToggled is connected: handChanged goes through m_slots, which still holds
    // null pointers here.
    m_man->setChecked(true);

    auto *hintBox = new QGroupBox(QStringLiteral("拍照提示"), this);
    auto *hintLayout = new QVBoxLayout(hintBox);
    hintLayout->addLayout(makePhotoHint(hintBox));

    auto *top = new QHBoxLayout;
    top->addWidget(handBox);
    top->addWidget(hintBox, 1);

    auto *slotRow = new QHBoxLayout;
    for (int finger = 0; finger < FingerCount; ++finger) {
        auto *slot = new SlotWidget(QString::fromUtf8(FingerNames[finger]), this);
        m_slots[std::size_t(finger)] = slot;
        slotRow->addWidget(slot, 1);
        connect(slot, &SlotWidget::changed, this, &FingerWindow::codeChanged);
        connect(slot, &SlotWidget::filesGiven, this,
                [this, finger](const QStringList &paths) { fillFrom(finger, paths); });
    }

    auto *codeCaption = new QLabel(QStringLiteral("指纹代码："), this);
    QFont codeFont(QStringLiteral("monospace"));
    codeFont.setPointSizeF(font().pointSizeF() * 2);
    codeFont.setBold(true);
    m_code->setFont(codeFont);
    m_code->setTextInteractionFlags(Qt::TextSelectableByMouse);
    codeCaption->setBuddy(m_code);
    m_showReading->setDefault(true);
    m_showReading->setAccessibleName(QStringLiteral("查看解读"));

    auto *bottom = new QHBoxLayout;
    bottom->addWidget(codeCaption);
    bottom->addWidget(m_code);
    bottom->addSpacing(12);
    bottom->addWidget(m_codeHint, 1);
    bottom->addWidget(m_showReading);

    // The hand, the hints and the slots scroll on a screen too small for them (a netbook's
    // 1024 × 600); the code line and 查看解读 stay in view below them.
    auto *content = new QWidget;
    auto *contentLayout = new QVBoxLayout(content);
    contentLayout->setContentsMargins(0, 0, 0, 0);
    contentLayout->addLayout(top);
    contentLayout->addLayout(slotRow, 1);
    auto *scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setFocusPolicy(Qt::NoFocus); // the focus itself scrolls it
    // Lets the content grow with the window; without it the slots would stay at their hinted size.
    scroll->setWidgetResizable(true);
    scroll->setWidget(content);

    auto *central = new QWidget(this);
    setCentralWidget(central);
    auto *layout = new QVBoxLayout(central);
    layout->addWidget(scroll, 1);
    layout->addLayout(bottom);

    // Switching hands toggles both buttons, so handChanged runs twice; it reads m_man afresh, so
    // the repeat does no harm.
    connect(hands, &QButtonGroup::buttonToggled, this, &FingerWindow::handChanged);
    connect(m_showReading, &QPushButton::clicked, this, &FingerWindow::showReading);
    auto *pasteKey = new QShortcut(QKeySequence::Paste, this);
    connect(pasteKey, &QShortcut::activated, this, &FingerWindow::paste);
    // Both need the five slots to exist, and they set texts that the size hints read by
    // openAtFullSize depend on, so they come before it.
    handChanged();
    codeChanged();
    openAtFullSize(content, bottom);
}

// Qt would open the window at its scroll area's size hint, a few lines high, and at no more
// than two thirds of the screen: it opens showing all of its content instead, as far as the
// screen has room, leaving room for the title bar and the borders the window manager adds.
void FingerWindow::openAtFullSize(const QWidget *content, const QLayout *bottom)
{
    const QLayout *layout = centralWidget()->layout();
    const QMargins margins = layout->contentsMargins();
    // The wider of the two parts, and both heights with the gap between. Content of 900 × 700 over
    // a bottom row of 600 × 40, with spacing 6 and margins of 9, gives 918 × 764. A screen with
    // 1024 × 768 free and a title bar of 24 cuts that to 918 × 720.
    QSize whole(std::max(content->sizeHint().width(), bottom->sizeHint().width()),
                content->sizeHint().height() + layout->spacing() + bottom->sizeHint().height());
    whole += QSize(margins.left() + margins.right(), margins.top() + margins.bottom());
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const int titleBar = style()->pixelMetric(QStyle::PM_TitleBarHeight);
        whole = whole.boundedTo(screen->availableGeometry().size() - QSize(0, 2 * titleBar));
    }
    // Applied last, so the window's minimum size wins over the screen's room.
    resize(whole.expandedTo(minimumSizeHint()));
}

QString FingerWindow::code() const
{
    Hand hand;
    for (int finger = 0; finger < FingerCount; ++finger)
        hand[std::size_t(finger)] = m_slots[std::size_t(finger)]->state();
    return handCode(hand);
}

// A path is used up only when an empty slot takes it. With the thumb and middle finger filled,
// three paths from 0 go to slots 1, 3 and 4.
void FingerWindow::fillEmptySlots(const QStringList &paths, int from)
{
    auto path = paths.begin();
    for (int finger = from; finger < FingerCount && path != paths.end(); ++finger)
        if (slot(finger)->isEmpty())
            slot(finger)->loadFile(*path++);
}

void FingerWindow::fillFrom(int finger, const QStringList &paths)
{
    // Also keeps first() from being called on an empty list, which Qt does not allow.
    if (paths.isEmpty())
        return;
    // This slot is loaded whether or not it is empty, so its picture is replaced; the later slots
    // are filled only where empty.
    slot(finger)->loadFile(paths.first());
    fillEmptySlots(paths.mid(1), finger + 1);
}

void FingerWindow::dragEnterEvent(QDragEnterEvent *event)
{
    // Qt sends no drop for a drag that was not accepted on entering.
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void FingerWindow::dropEvent(QDropEvent *event)
{
    event->acceptProposedAction();
    // Dropped on a slot beside its picture (on its buttons or its call), they are that
    // slot's, as on the picture.
    for (int finger = 0; finger < FingerCount; ++finger) {
        // The event's position is in the window's coordinates; mapFrom goes down through the
        // scroll area, so the scrolled distance is counted in.
        const QPoint at = slot(finger)->mapFrom(this, event->position().toPoint());
        if (slot(finger)->rect().contains(at)) {
            fillFrom(finger, localFiles(event->mimeData()));
            return;
        }
    }
    // Dropped outside the slots: filled from the thumb on, with no picture replaced.
    fillEmptySlots(localFiles(event->mimeData()));
}

// Into the slot that holds the keyboard focus, else the first empty one. Several files
// copied at once go on to the empty slots after it, as when they are dropped on it.
void FingerWindow::paste()
{
    const QMimeData *data = QApplication::clipboard()->mimeData();
    if (!data)
        return;
    int target = -1;
    // isAncestorOf is false for the slot itself, so the focus must be on a widget inside it. Such
    // a slot is taken even when it is full.
    for (int finger = 0; finger < FingerCount; ++finger)
        if (slot(finger)->isAncestorOf(focusWidget()))
            target = finger;
    for (int finger = 0; finger < FingerCount && target < 0; ++finger)
        if (slot(finger)->isEmpty())
            target = finger;
    // No slot has the focus and none is empty: nothing is pasted, rather than a picture chosen to
    // be overwritten.
    if (target < 0)
        return;
    const QStringList files = localFiles(data);
    // A single file, or data without local files such as a copied image, goes to the slot as it
    // came, and the slot sorts out what it holds.
    if (files.size() > 1)
        fillFrom(target, files);
    else
        slot(target)->loadMime(data);
}

void FingerWindow::handChanged()
{
    const QString hand = m_man->isChecked() ? QStringLiteral("左手") : QStringLiteral("右手");
    for (SlotWidget *slot : m_slots)
        slot->setHandName(hand);
}

// Run at every slot's change, Busy included: a finger being read again falls back to '?' and
// disables the button, unless the user's own call stands.
void FingerWindow::codeChanged()
{
    const QString current = code();
    m_code->setText(current);
    m_code->setAccessibleName(QStringLiteral("指纹代码 ") + current);
    const bool complete = isCompleteCode(current);
    m_showReading->setEnabled(complete);
    m_codeHint->setText(complete ? QStringLiteral("五个手指都有了，可以查看解读。")
                                 : QStringLiteral("“?”的手指还没有结果：放入照片，"
                                                  "或自己定为斗或簸箕。"));
}

void FingerWindow::showReading()
{
    const QString current = code();
    if (!isCompleteCode(current))
        return;
    const QString program = findMainProgram();
    // A program not found and one that would not start end in the same message, which gives the
    // code so that it is not lost.
    if (program.isEmpty() || !startMainProgram(program, current))
        QMessageBox::warning(this, windowTitle(),
                             QStringLiteral("无法启动 %1 主程序（tessaryn）。"
                                            "请确认它已安装。指纹代码是 %2。")
                                 .arg(MainProgramName, current));
}

} // namespace fingers
