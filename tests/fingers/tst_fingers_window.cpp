// The recognition window on the offscreen platform: pictures go through the background
// classification into the slots, bad pictures give their reason in their slot alone, and
// the code line and the 查看解读 button follow.

#include "Classification.h"
#include "CodecFixtures.h"
#include "DarkDesktop.h"
#include "FingerWindow.h"
#include "PictureFilter.h"
#include "PictureJob.h"
#include "PicturePool.h"
#include "PictureView.h"
#include "SlotWidget.h"
#include "WhitePng.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QDeadlineTimer>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QThreadPool>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <cmath>
#include <fcntl.h>
#include <limits>
#include <unistd.h>

using namespace fingers;

namespace {

constexpr int ClassifyWaitMs = 60'000;

// Five labelled prints the classifier calls surely: whorl, loop, whorl, loop, loop.
const char *const KnownPrints[] = {"s0024767.png", "s0024355.png", "s0024747.png", "s0024539.png",
                                   "s0024689.png"};
const char KnownCode[] = "oxoxx";

QString fingerprintsDir()
{
    return qEnvironmentVariable("TESSARYN_FINGERPRINTS");
}

QPushButton *button(const QWidget &window, const QString &name)
{
    for (QPushButton *candidate : window.findChildren<QPushButton *>())
        if (candidate->accessibleName() == name)
            return candidate;
    return nullptr;
}

bool settled(const FingerWindow &window)
{
    for (int finger = 0; finger < FingerCount; ++finger)
        if (window.slot(finger)->state().pictureState() == PictureState::Busy)
            return false;
    return true;
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// A PNG whose header claims 20000 × 20000 pixels: refused before decoding.
QByteArray oversizedPng()
{
    QByteArray bytes("\x89PNG\r\n\x1a\n", 8);
    bytes += QByteArray("\0\0\0\x0dIHDR", 8);
    bytes += QByteArray("\0\0\x4e\x20\0\0\x4e\x20\x08\x00\x00\x00\x00", 13);
    bytes += QByteArray(4, '\0');
    return bytes;
}

// A blank 600 × 300 picture in `dir`, wider than it is tall, to turn and box.
QString wideBlankPicture(const QTemporaryDir &dir)
{
    QImage wide(600, 300, QImage::Format_Grayscale8);
    wide.fill(Qt::white);
    const QString path = dir.filePath(QStringLiteral("wide.png"));
    return wide.save(path) ? path : QString();
}

// A picture of stripes in `dir`, which takes the classifier a while.
QString slowPicture(const QTemporaryDir &dir, QSize size = QSize(3000, 3000))
{
    QImage noise(size, QImage::Format_Grayscale8);
    for (int y = 0; y < noise.height(); ++y)
        for (int x = 0; x < noise.width(); ++x)
            noise.scanLine(y)[x] = uchar((x * 7 + y * 13) % 255);
    const QString path = dir.filePath(QStringLiteral("slow.png"));
    return noise.save(path) ? path : QString();
}

// The pool's budget set to `pixels` until the guard goes.
auto budgetOf(std::uint64_t pixels)
{
    PixelBudget &budget = picturePool().budget();
    const std::uint64_t usual = budget.pixels();
    budget.setPixels(pixels);
    return qScopeGuard([&budget, usual] { budget.setPixels(usual); });
}

// The label of `slot` that shows `text`.
const QLabel *labelShowing(const SlotWidget &slot, const QString &text)
{
    for (const QLabel *label : slot.findChildren<QLabel *>())
        if (!text.isEmpty() && label->text() == text)
            return label;
    return nullptr;
}

// A boxed picture's size is the box's, give or take the rounding of a few pixels.
bool nearSize(QSize shown, QSize expected)
{
    return qAbs(shown.width() - expected.width()) <= 6 &&
           qAbs(shown.height() - expected.height()) <= 6;
}

QString sizeText(QSize size)
{
    return QStringLiteral("%1×%2").arg(size.width()).arg(size.height());
}

} // namespace

class FingerWindowTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { classify::setUpOpenCv(); }

    // Five prints from the command line's path give their code; the button opens only once
    // no '?' is left, and a finger set by hand changes the code and says it is the user's.
    void knownPrintsGiveTheirCode()
    {
        if (!QFile::exists(fingerprintsDir() + QStringLiteral("/labels.tsv")))
            QSKIP("the labelled prints are not here");
        FingerWindow window;
        window.show();
        QPushButton *showReading = button(window, QStringLiteral("查看解读"));
        QVERIFY(showReading);
        QVERIFY(!showReading->isEnabled());
        QStringList paths;
        for (const char *name : KnownPrints)
            paths << fingerprintsDir() + u'/' + QString::fromUtf8(name);
        window.fillEmptySlots(paths.mid(0, 4));
        QTRY_VERIFY_WITH_TIMEOUT(settled(window), ClassifyWaitMs);
        QCOMPARE(window.code(), QString(KnownCode).left(4) + u'?');
        QVERIFY(!showReading->isEnabled());

        window.fillEmptySlots(paths.mid(4));
        QTRY_VERIFY_WITH_TIMEOUT(settled(window), ClassifyWaitMs);
        QCOMPARE(window.code(), QString(KnownCode));
        QVERIFY(showReading->isEnabled());
        QCOMPARE(window.slot(0)->callDescription(),
                 QStringLiteral("左手拇指 结果：斗 (o)，很有把握"));
        // The picture, which keeps the focus while it is classified, tells a screen reader
        // the call too.
        const auto *thumb = window.slot(0)->findChild<PictureView *>();
        QVERIFY(thumb);
        QVERIFY2(
            thumb->accessibleDescription().startsWith(QStringLiteral("结果：斗 (o)，很有把握。")),
            qPrintable(thumb->accessibleDescription()));

        QPushButton *setWhorl = button(window, QStringLiteral("左手小指定为斗"));
        QVERIFY(setWhorl);
        QTest::mouseClick(setWhorl, Qt::LeftButton);
        QCOMPARE(window.code(), QStringLiteral("oxoxo"));
        QVERIFY(window.slot(4)->callDescription().contains(QStringLiteral("由你自己判定")));
    }

    // A card scanned sideways is read upright and says so, naming the button that stands
    // it upright; turned so, it is read the same and the advice goes.
    void cardScannedSidewaysSaysSo()
    {
        if (!QFile::exists(fingerprintsDir() + QStringLiteral("/labels.tsv")))
            QSKIP("the labelled prints are not here");
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("sideways.png"));
        const QImage whorl(fingerprintsDir() + u'/' + QString::fromUtf8(KnownPrints[0]));
        QVERIFY(whorl.transformed(QTransform().rotate(90)).save(path));
        FingerWindow window;
        window.show();
        SlotWidget *slot = window.slot(0);
        slot->loadFile(path);
        QTRY_VERIFY_WITH_TIMEOUT(settled(window), ClassifyWaitMs);
        QCOMPARE(window.code().at(0), u'o');
        QVERIFY2(slot->state().advice().contains(QStringLiteral("顺时针转了 90 度")) &&
                     slot->state().advice().contains(QStringLiteral("左转")),
                 qPrintable(slot->state().advice()));

        button(window, QStringLiteral("左手拇指向左转"))->click();
        QTRY_VERIFY_WITH_TIMEOUT(settled(window), ClassifyWaitMs);
        QCOMPARE(window.code().at(0), u'o');
        QVERIFY2(slot->state().advice().isEmpty(), qPrintable(slot->state().advice()));
    }

    // The formats phones and chat programs send: a labelled whorl as WebP and as HEIC
    // still comes out a whorl.
    void phoneFormats_data()
    {
        QTest::addColumn<QString>("format");
        QTest::newRow("WebP") << "webp";
        QTest::newRow("HEIC") << "heic";
    }

    void phoneFormats()
    {
        QFETCH(QString, format);
        if (!QFile::exists(fingerprintsDir() + QStringLiteral("/labels.tsv")))
            QSKIP("the labelled prints are not here");
        const QImage print(fingerprintsDir() + QStringLiteral("/s0024767.png"));
        const QByteArray bytes = format == QStringLiteral("webp") ? webp(print) : heic(print);
        if (bytes.isEmpty())
            QSKIP("libheif has no HEVC encoder here");
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("thumb.") + format);
        writeFile(path, bytes);
        FingerWindow window;
        window.slot(0)->loadFile(path);
        QTRY_VERIFY_WITH_TIMEOUT(settled(window), ClassifyWaitMs);
        QCOMPARE(window.slot(0)->state().callLine(), QStringLiteral("斗 (o)"));
    }

    // The marks in a slot's overlay are drawn at the size the picture is shown: a labelled
    // whorl enlarged eight times, as large as a camera's photo, gets its cores' circles at
    // that size too, not at the size they would have on the full picture.
    void overlayMarksFitTheShownPicture()
    {
        if (!QFile::exists(fingerprintsDir() + QStringLiteral("/labels.tsv")))
            QSKIP("the labelled prints are not here");
        const QImage print(fingerprintsDir() + QStringLiteral("/s0024767.png"));
        PictureRequest request;
        request.image =
            print.scaled(print.size() * 8, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        const PictureResult result = runPictureJob(request);
        QVERIFY2(result.failure.isEmpty(), qPrintable(result.failure));
        QVERIFY(!result.cores.isEmpty());
        const QImage overlay = result.overlay.convertToFormat(QImage::Format_RGB32);
        const double reach = 0.06 * std::max(overlay.width(), overlay.height());
        int red = 0;
        for (int y = 0; y < overlay.height(); ++y) {
            for (int x = 0; x < overlay.width(); ++x) {
                const QRgb pixel = overlay.pixel(x, y);
                if (qRed(pixel) < 180 || qGreen(pixel) > 90 || qBlue(pixel) > 90)
                    continue;
                ++red;
                double nearest = std::numeric_limits<double>::max();
                for (const QPointF &core : result.cores)
                    nearest = std::min(nearest, std::hypot(x - core.x() * overlay.width(),
                                                           y - core.y() * overlay.height()));
                QVERIFY2(nearest <= reach, qPrintable(QStringLiteral("a core's mark %1 pixels "
                                                                     "from it in %2")
                                                          .arg(nearest)
                                                          .arg(sizeText(overlay.size()))));
            }
        }
        QVERIFY(red > 0);
    }

    // The file dialog shows the pictures that phones, cameras and scanners name in capitals
    // too, also where the dialog is the desktop's own, which may match names case by case.
    void dialogShowsEveryPicture_data()
    {
        QTest::addColumn<QString>("name");
        for (const char *name : {"photo.jpg", "IMG_0001.JPG", "photo.jpeg", "PHOTO.JPEG",
                                 "shot.png", "SHOT.PNG", "chat.webp", "CHAT.WEBP", "IMG_0002.heic",
                                 "IMG_0003.HEIC", "photo.heif", "PHOTO.HEIF", "scan.tif",
                                 "SCAN0001.TIF", "scan.tiff", "SCAN.TIFF", "scan.bmp", "SCAN.BMP"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }

    void dialogShowsEveryPicture()
    {
        QFETCH(QString, name);
        const QString pictures = pictureFilter().section(QStringLiteral(";;"), 0, 0);
        const QString patterns = pictures.section(u'(', 1).section(u')', 0, 0);
        bool shown = false;
        for (const QString &pattern : patterns.split(u' ', Qt::SkipEmptyParts))
            shown = shown ||
                    QRegularExpression(QRegularExpression::wildcardToRegularExpression(pattern))
                        .match(name)
                        .hasMatch();
        QVERIFY2(shown, qPrintable(pictures));
    }

    void badPictureGivesItsReason_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes"); // written to `name` unless null
        QTest::addColumn<QString>("reason");

        QTest::newRow("missing") << "gone.jpg" << QByteArray() << "文件不存在";
        QTest::newRow("empty") << "empty.png" << QByteArray("") << "文件是空的";
        QTest::newRow("not a picture")
            << "notes.jpg" << QByteArray("just some words\n") << "不支持的格式";
        QTest::newRow("cut short")
            << "cut.png" << QByteArray("\x89PNG\r\n\x1a\n\0\0", 10) << "损坏";
        QTest::newRow("oversized") << "huge.png" << oversizedPng() << "图片太大";
        QTest::newRow("no fingerprint")
            << "blank.png" << whitePng(QSize(400, 400)) << "没有找到指纹";
        // Shrunk for its slot, its short side would be no pixel at all.
        QTest::newRow("thin strip") << "strip.png" << whitePng(QSize(4000, 1)) << "没有找到指纹";
    }

    // The bad picture's slot says why; the neighbouring slot's picture is untouched.
    void badPictureGivesItsReason()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QTemporaryDir dir;
        const QString path = dir.filePath(name);
        if (!bytes.isNull())
            writeFile(path, bytes);
        FingerWindow window;
        window.show();
        window.slot(2)->loadFile(path);
        QTRY_VERIFY_WITH_TIMEOUT(settled(window), ClassifyWaitMs);
        const QString advice = window.slot(2)->state().advice();
        QFETCH(QString, reason);
        QVERIFY2(advice.contains(reason), qPrintable(advice));
        QCOMPARE(window.code(), QStringLiteral("?????"));
        QVERIFY(window.slot(1)->isEmpty());
        QVERIFY(window.slot(3)->isEmpty());
    }

    // The window's own colours (the red of a picture that failed and of its reason, the
    // blue of a call set by hand), a call's words and the busy sign read on a light desktop
    // and a dark one, also when the desktop turns dark while the window is open.
    void ownColoursReadOnLightAndDarkDesktops_data()
    {
        QTest::addColumn<QString>("desktop");
        QTest::addColumn<QString>("part");
        for (const char *desktop : {"light", "dark", "light, then dark"}) {
            for (const char *part : {"failed picture", "failure's reason", "failure's call",
                                     "call set by hand", "busy sign"})
                QTest::addRow("%s: %s", desktop, part)
                    << QString::fromLatin1(desktop) << QString::fromLatin1(part);
        }
    }

    void ownColoursReadOnLightAndDarkDesktops()
    {
        QFETCH(QString, desktop);
        QFETCH(QString, part);
        const QPalette plain = QApplication::palette();
        if (desktop == QLatin1String("dark"))
            QApplication::setPalette(darkDesktopPalette());
        const auto restore = qScopeGuard([&] { QApplication::setPalette(plain); });
        QTemporaryDir dir;
        FingerWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        SlotWidget *slot = window.slot(0);
        const auto *view = slot->findChild<PictureView *>();
        const QWidget *shown = view;
        if (part == QLatin1String("busy sign")) {
            slot->loadFile(slowPicture(dir));
            QCOMPARE(slot->state().pictureState(), PictureState::Busy);
        } else if (part == QLatin1String("call set by hand")) {
            button(window, QStringLiteral("左手拇指定为斗"))->click();
            shown = labelShowing(*slot, slot->state().callLine());
        } else {
            const QString notes = dir.filePath(QStringLiteral("notes.jpg"));
            writeFile(notes, "just some words\n");
            slot->loadFile(notes);
            QTRY_VERIFY_WITH_TIMEOUT(settled(window), ClassifyWaitMs);
            if (part == QLatin1String("failure's reason"))
                shown = labelShowing(*slot, slot->state().advice());
            else if (part == QLatin1String("failure's call"))
                shown = labelShowing(*slot, slot->state().callLine());
        }
        QVERIFY(shown);
        if (desktop == QLatin1String("light, then dark")) {
            QApplication::setPalette(darkDesktopPalette());
            QTRY_COMPARE(slot->palette().color(QPalette::Window),
                         darkDesktopPalette().color(QPalette::Window));
        }
        // The picture's text, inside its frame.
        const QRect area = shown == view ? view->rect().adjusted(8, 8, -8, -8) : shown->rect();
        const double contrast =
            textContrast(window.grab(area.translated(shown->mapTo(&window, QPoint()))).toImage());
        QTRY_VERIFY_WITH_TIMEOUT(settled(window), ClassifyWaitMs);
        QVERIFY2(contrast >= 4.5, qPrintable(QString::number(contrast)));
    }

    // A call coming in leaves its slot as tall as it was, also in a desktop font without
    // Chinese, whose Chinese a taller fallback face draws: the window opens as tall as its
    // slots are, and a slot grown by a pixel would need a scroll bar.
    void slotKeepsItsHeightWhenItsCallComes()
    {
        const QFont desktop = QApplication::font();
        QApplication::setFont(QFont(QStringLiteral("DejaVu Sans"), 14));
        const auto restore = qScopeGuard([&] { QApplication::setFont(desktop); });
        FingerWindow window;
        window.show();
        const int empty = window.slot(0)->sizeHint().height();
        button(window, QStringLiteral("左手拇指定为斗"))->click();
        QVERIFY(!window.slot(0)->state().confidenceLine().isEmpty());
        QCOMPARE(window.slot(0)->sizeHint().height(), empty);
    }

    // A file named in GBK, as an archive made on Windows unpacks it: Qt reads the name as
    // UTF-8 and loses those bytes, so the file cannot be opened by it. The slot says so
    // instead of calling the file missing.
    void nameNotInUtf8GivesItsReason()
    {
        QTemporaryDir dir;
        const QByteArray name = QFile::encodeName(dir.path()) + "/\xd6\xb8\xce\xc6.png"; // 指纹
        const QByteArray bytes = whitePng(QSize(400, 400));
        const int file = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
        QVERIFY(file >= 0);
        // QTemporaryDir cannot name it either to remove it.
        const auto remove = qScopeGuard([&] { ::unlink(name.constData()); });
        QCOMPARE(::write(file, bytes.constData(), std::size_t(bytes.size())),
                 ssize_t(bytes.size()));
        ::close(file);

        FingerWindow window;
        window.slot(0)->loadFile(QFile::decodeName(name));
        QTRY_VERIFY_WITH_TIMEOUT(settled(window), ClassifyWaitMs);
        const QString advice = window.slot(0)->state().advice();
        QVERIFY2(advice.contains(QStringLiteral("文件名不是 UTF-8")), qPrintable(advice));
    }

    // A slot's picture replaced while the first is still being classified shows the
    // second's outcome, whichever finishes last.
    void replacedPictureWins()
    {
        QTemporaryDir dir;
        const QString slow = slowPicture(dir);
        QVERIFY(!slow.isEmpty());
        const QString empty = dir.filePath(QStringLiteral("empty.png"));
        writeFile(empty, "");

        FingerWindow window;
        window.slot(0)->loadFile(slow);
        window.slot(0)->loadFile(empty);
        QTRY_VERIFY_WITH_TIMEOUT(settled(window), ClassifyWaitMs);
        // The slow job's result, if it comes later, must not overwrite the empty file's.
        QTest::qWait(3000);
        QCOMPARE(window.slot(0)->state().advice(), QStringLiteral("文件是空的"));
    }

    // Turns pressed faster than they are classified are worked on one after the other, the
    // newest waiting and those in between left out, not side by side: each job holds a
    // turned copy of the picture, which for a large photo is a hundred megabytes or more.
    // The last turn is the one shown.
    void quickTurnsRunOneAtATime()
    {
        QTemporaryDir dir;
        const QString slow = slowPicture(dir, QSize(3000, 2000));
        QVERIFY(!slow.isEmpty());
        FingerWindow window;
        window.show();
        SlotWidget *slot = window.slot(0);
        slot->loadFile(slow);
        QTRY_VERIFY_WITH_TIMEOUT(settled(window), ClassifyWaitMs);
        QCOMPARE(slot->state().pictureState(), PictureState::Ready);
        const auto *pool = qApp->findChild<QThreadPool *>();
        QVERIFY(pool);

        QPushButton *turnRight = button(window, QStringLiteral("左手拇指向右转"));
        for (int press = 0; press < 3; ++press)
            turnRight->click();
        int mostAtOnce = 0;
        QDeadlineTimer deadline(ClassifyWaitMs);
        while (!settled(window) && !deadline.hasExpired()) {
            mostAtOnce = std::max(mostAtOnce, pool->activeThreadCount());
            QTest::qWait(5);
        }
        QVERIFY(settled(window));
        QVERIFY2(mostAtOnce <= 1, qPrintable(QString::number(mostAtOnce)));
        const QSize shown = slot->findChild<PictureView *>()->pictureSize();
        QVERIFY2(shown.height() > shown.width(), qPrintable(sizeText(shown)));
    }

    // Pictures given at once are worked on with no more pixels at a time than the pool's
    // budget holds (here two of the five), and side by side as far as it does, where the
    // pool has two threads or more.
    void picturesAtWorkKeepToTheBudget()
    {
        QTemporaryDir dir;
        const QString slow = slowPicture(dir, QSize(2000, 1500));
        QVERIFY(!slow.isEmpty());
        constexpr std::uint64_t TwoPictures = 2 * 2000 * 1500;
        const auto restore = budgetOf(TwoPictures + 1000);
        PixelBudget &budget = picturePool().budget();
        FingerWindow window;
        window.fillEmptySlots(QStringList(FingerCount, slow));
        std::uint64_t most = 0;
        QDeadlineTimer deadline(ClassifyWaitMs);
        while (!settled(window) && !deadline.hasExpired()) {
            most = std::max(most, budget.inUse());
            QTest::qWait(5);
        }
        QVERIFY(settled(window));
        for (int finger = 0; finger < FingerCount; ++finger)
            QCOMPARE(window.slot(finger)->state().pictureState(), PictureState::Ready);
        QVERIFY2(most <= budget.pixels(), qPrintable(QString::number(most)));
        if (QThread::idealThreadCount() > 1)
            QCOMPARE(most, TwoPictures);
    }

    // A slot given a newer picture while its last one waits for room drops that one at
    // once: the newer one's outcome comes while the picture that had the room is still
    // at work.
    void pictureWaitingForRoomIsDropped()
    {
        if (QThread::idealThreadCount() < 2)
            QSKIP("one thread: the second picture waits in the pool's queue, not for room");
        QTemporaryDir dir;
        const QString slow = slowPicture(dir, QSize(4000, 4000));
        const QString small = wideBlankPicture(dir);
        QVERIFY(!slow.isEmpty() && !small.isEmpty());
        const QString empty = dir.filePath(QStringLiteral("empty.png"));
        writeFile(empty, "");
        const auto restore = budgetOf(1); // every picture alone
        FingerWindow window;
        window.slot(0)->loadFile(slow);
        QTRY_VERIFY_WITH_TIMEOUT(picturePool().budget().inUse() > 0, ClassifyWaitMs);
        window.slot(1)->loadFile(small);
        const auto *pool = qApp->findChild<QThreadPool *>();
        QVERIFY(pool);
        QTRY_COMPARE_WITH_TIMEOUT(pool->activeThreadCount(), 2, ClassifyWaitMs);
        window.slot(1)->loadFile(empty);
        QTRY_VERIFY_WITH_TIMEOUT(window.slot(1)->state().pictureState() != PictureState::Busy,
                                 ClassifyWaitMs);
        QCOMPARE(window.slot(1)->state().advice(), QStringLiteral("文件是空的"));
        QCOMPARE(window.slot(0)->state().pictureState(), PictureState::Busy);
        QTRY_VERIFY_WITH_TIMEOUT(settled(window), ClassifyWaitMs);
    }

    // The window paints while its pictures are classified, also where there are fewer
    // cores than pictures (here Qt's pool is held to one thread): Qt converts and scales
    // pictures for painting on its global thread pool and the painting waits for that.
    void paintsWhileClassifying()
    {
        QThreadPool *qtPool = QThreadPool::globalInstance();
        const int threads = qtPool->maxThreadCount();
        const auto restore = qScopeGuard([&] { qtPool->setMaxThreadCount(threads); });
        qtPool->setMaxThreadCount(1);
        QTemporaryDir dir;
        const QString slow = slowPicture(dir);
        QVERIFY(!slow.isEmpty());
        FingerWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.fillEmptySlots(QStringList(FingerCount, slow));
        window.repaint();
        // Any result that came in while it painted is taken now.
        QCoreApplication::processEvents();
        QVERIFY2(!settled(window), "the window painted only once every picture was done");
        QTRY_VERIFY_WITH_TIMEOUT(settled(window), ClassifyWaitMs);
    }

    // On a screen smaller than the whole window (the offscreen platform's 800 × 800, and a
    // netbook's 1024 × 600 in tst_fingers_small_screen), the window fits it and keeps the
    // code line and 查看解读 in view; the slots scroll, and the focus brings a slot's
    // buttons into view.
    void fitsASmallScreen()
    {
        FingerWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        const QRect screen = window.screen()->availableGeometry();
        QVERIFY2(window.width() <= screen.width() && window.height() <= screen.height(),
                 qPrintable(sizeText(window.size())));
        const auto inView = [&](const QWidget *widget) {
            const QRect shown(widget->mapTo(&window, QPoint()), widget->size());
            return window.rect().contains(shown) && !widget->visibleRegion().isEmpty();
        };
        QVERIFY(inView(button(window, QStringLiteral("查看解读"))));
        button(window, QStringLiteral("左手小指定为斗"))->click();
        button(window, QStringLiteral("左手小指定为簸箕"))->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget *lastCall = QApplication::focusWidget();
        QCOMPARE(lastCall->accessibleName(), QStringLiteral("左手小指用识别结果"));
        QVERIFY(inView(lastCall));
    }

    // Tab walks the hand, then each slot from the thumb, then 查看解读; every stop has a
    // name a screen reader can say.
    void tabReachesEverySlotThenTheButton()
    {
        FingerWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        for (const char *finger : {"左手拇指", "左手食指", "左手中指", "左手无名指", "左手小指"})
            button(window, QString::fromUtf8(finger) + QStringLiteral("定为簸箕"))->click();
        QStringList stops;
        for (int step = 0; step < 40; ++step) {
            QWidget *focus = QApplication::focusWidget();
            QVERIFY(focus);
            const QString name = focus->accessibleName().isEmpty()
                                     ? focus->property("text").toString()
                                     : focus->accessibleName();
            QVERIFY2(!name.isEmpty(), focus->metaObject()->className());
            if (stops.contains(name))
                break;
            stops << name;
            QTest::keyClick(focus, Qt::Key_Tab);
        }
        const auto at = [&](const QString &name) { return stops.indexOf(name); };
        QVERIFY2(at(QStringLiteral("左手拇指的照片")) >= 0, qPrintable(stops.join(u',')));
        QVERIFY2(
            at(QStringLiteral("左手拇指的照片")) < at(QStringLiteral("左手拇指定为斗")) &&
                at(QStringLiteral("左手拇指定为斗")) < at(QStringLiteral("左手食指的照片")) &&
                at(QStringLiteral("左手食指的照片")) < at(QStringLiteral("左手中指的照片")) &&
                at(QStringLiteral("左手中指的照片")) < at(QStringLiteral("左手无名指的照片")) &&
                at(QStringLiteral("左手无名指的照片")) < at(QStringLiteral("左手小指的照片")) &&
                at(QStringLiteral("左手小指的照片")) < at(QStringLiteral("查看解读")),
            qPrintable(stops.join(u',')));
    }

    // A screen reader reads a label by its name alone: a name given to a label must still
    // say what the label shows, or its text is lost to the reader. A label left empty is
    // hidden: Qt would name it after its group, so that the slot's title would be read
    // again in its place. Slots empty, failed and set by hand leave labels empty.
    void labelsReadTheirTextToAScreenReader()
    {
        FingerWindow window;
        window.show();
        window.slot(1)->loadFile(QStringLiteral("/nonexistent/missing.png"));
        button(window, QStringLiteral("左手中指定为斗"))->click();
        QTRY_VERIFY_WITH_TIMEOUT(settled(window), ClassifyWaitMs);
        for (QLabel *label : window.findChildren<QLabel *>()) {
            if (!label->isVisibleTo(&window))
                continue;
            QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(label);
            QVERIFY(accessible);
            const QString name = accessible->text(QAccessible::Name);
            QVERIFY2(!label->text().isEmpty(),
                     qPrintable(QStringLiteral("empty, read as ") + name));
            QVERIFY2(name.contains(label->text()),
                     qPrintable(name + QStringLiteral(" / ") + label->text()));
        }
    }

    // The pictures are pictures to a screen reader, not the bare containers ("filler") Qt
    // makes of a widget it does not know, and a container has no name of its own to read.
    void picturesAreGraphicsAndContainersUnnamed()
    {
        FingerWindow window;
        window.show();
        QStringList graphics;
        QList<QAccessibleInterface *> pending{QAccessible::queryAccessibleInterface(&window)};
        while (!pending.isEmpty()) {
            QAccessibleInterface *node = pending.takeLast();
            for (int child = 0; child < node->childCount(); ++child)
                pending << node->child(child);
            const QString name = node->text(QAccessible::Name);
            if (node->role() == QAccessible::Graphic)
                graphics << name;
            else if (node->role() == QAccessible::Client)
                QVERIFY2(name.isEmpty(), qPrintable(QStringLiteral("a container named ") + name));
        }
        graphics.sort();
        QCOMPARE(graphics,
                 QStringList({QStringLiteral("左手中指的照片"), QStringLiteral("左手小指的照片"),
                              QStringLiteral("左手拇指的照片"), QStringLiteral("左手无名指的照片"),
                              QStringLiteral("左手食指的照片"), QStringLiteral("拍照示意图")}));
    }

    // A quarter turn, then a box dragged from the picture's corner to its centre: the call
    // is made on the top left quarter of the turned picture; 整张图片 goes back to all of it,
    // and a box from the keyboard cuts out the middle.
    void turnAndBox()
    {
        QTemporaryDir dir;
        const QString path = wideBlankPicture(dir);
        QVERIFY(!path.isEmpty());
        FingerWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        SlotWidget *slot = window.slot(0);
        auto *view = slot->findChild<PictureView *>();
        slot->loadFile(path);
        QTRY_VERIFY_WITH_TIMEOUT(settled(window), ClassifyWaitMs);
        QCOMPARE(view->pictureSize(), QSize(600, 300));

        button(window, QStringLiteral("左手拇指向右转"))->click();
        QTRY_VERIFY_WITH_TIMEOUT(settled(window), ClassifyWaitMs);
        QCOMPARE(view->pictureSize(), QSize(300, 600));

        const QPoint centre = view->rect().center();
        QTest::mousePress(view, Qt::LeftButton, {}, QPoint(1, 1));
        QTest::mouseMove(view, centre);
        QTest::mouseRelease(view, Qt::LeftButton, {}, centre);
        QTRY_VERIFY_WITH_TIMEOUT(settled(window), ClassifyWaitMs);
        const QSize boxed = view->pictureSize();
        QVERIFY2(nearSize(boxed, QSize(150, 300)), qPrintable(sizeText(boxed)));

        QPushButton *whole = button(window, QStringLiteral("左手拇指取消框选"));
        QVERIFY(whole->isEnabled());
        whole->click();
        QTRY_VERIFY_WITH_TIMEOUT(settled(window), ClassifyWaitMs);
        QCOMPARE(view->pictureSize(), QSize(300, 600));
        QCOMPARE(slot->state().pictureState(), PictureState::Ready);

        // From the keyboard: + puts a box over the middle half, Enter takes it.
        QTest::keyClick(view, Qt::Key_Plus);
        QTest::keyClick(view, Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(settled(window), ClassifyWaitMs);
        const QSize keyed = view->pictureSize();
        QVERIFY2(nearSize(keyed, QSize(150, 300)), qPrintable(sizeText(keyed)));
    }

    // From the keyboard: a box put up with + goes with the picture it was put on and keeps
    // its size against the picture's edge; 右转 pressed twice turns the picture twice, the
    // focus staying on it while each turn is classified instead of passing to 定为斗,
    // which the second press would set.
    void keysOnAPictureStayWithIt()
    {
        QTemporaryDir dir;
        const QString path = wideBlankPicture(dir);
        QVERIFY(!path.isEmpty());
        FingerWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        SlotWidget *slot = window.slot(0);
        auto *view = slot->findChild<PictureView *>();
        slot->loadFile(path);
        QTRY_VERIFY_WITH_TIMEOUT(settled(window), ClassifyWaitMs);

        QTest::keyClick(view, Qt::Key_Plus);
        button(window, QStringLiteral("左手拇指向右转"))->setFocus();
        for (int press = 0; press < 2; ++press)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        QTRY_VERIFY_WITH_TIMEOUT(settled(window), ClassifyWaitMs);
        QCOMPARE(view->pictureSize(), QSize(600, 300));
        QVERIFY(!slot->state().isUsersOwn());
        QCOMPARE(QApplication::focusWidget()->accessibleName(), QStringLiteral("左手拇指向右转"));

        // A new box over the middle half, not the old one made smaller.
        QTest::keyClick(view, Qt::Key_Plus);
        QTest::keyClick(view, Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(settled(window), ClassifyWaitMs);
        const QSize keyed = view->pictureSize();
        QVERIFY2(nearSize(keyed, QSize(300, 150)), qPrintable(sizeText(keyed)));

        // Moved past the picture's edge, the box stops there whole: half the picture still.
        QTest::keyClick(view, Qt::Key_Plus);
        for (int press = 0; press < 7; ++press)
            QTest::keyClick(view, Qt::Key_Left);
        QTest::keyClick(view, Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(settled(window), ClassifyWaitMs);
        const QSize moved = view->pictureSize();
        QVERIFY2(nearSize(moved, QSize(150, 75)), qPrintable(sizeText(moved)));

        // A call set from the keyboard leaves the focus on the slot's picture, not on the
        // other call.
        button(window, QStringLiteral("左手拇指定为斗"))->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(view));
        QCOMPARE(window.code().left(1), QStringLiteral("o"));
    }

    // Files dropped on the window go to the empty slots in the order given; a filled slot
    // keeps its picture, and a finger set by hand without one keeps its call.
    void droppedFilesFillEmptySlotsInOrder()
    {
        QTemporaryDir dir;
        const QString empty = dir.filePath(QStringLiteral("empty.png"));
        writeFile(empty, "");
        FingerWindow window;
        window.show();
        window.slot(1)->loadFile(empty);
        button(window, QStringLiteral("左手中指定为斗"))->click();
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(dir.filePath(QStringLiteral("a.jpg"))),
                      QUrl::fromLocalFile(dir.filePath(QStringLiteral("b.jpg"))),
                      QUrl::fromLocalFile(dir.filePath(QStringLiteral("c.jpg")))});
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton,
                              Qt::NoModifier);
        QApplication::sendEvent(&window, &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&window, &drop);
        QTRY_VERIFY_WITH_TIMEOUT(settled(window), ClassifyWaitMs);
        QCOMPARE(window.slot(1)->state().advice(), QStringLiteral("文件是空的"));
        for (int finger : {0, 3, 4})
            QCOMPARE(window.slot(finger)->state().advice(), QStringLiteral("文件不存在"));
        QCOMPARE(window.code(), QStringLiteral("??o??"));
    }

    // Several files chosen in a slot's dialog, or dropped on the slot's picture or beside it
    // (on its buttons, which take no drops themselves): the first is that finger's, the
    // rest go on to the empty slots after it; a filled slot keeps its picture.
    void severalFilesGivenToASlotGoOnFromIt_data()
    {
        QTest::addColumn<bool>("dialog");
        QTest::addColumn<bool>("beside"); // dropped on the window over the slot's button
        QTest::newRow("chosen in the dialog") << true << false;
        QTest::newRow("dropped on the slot's picture") << false << false;
        QTest::newRow("dropped beside the slot's picture") << false << true;
    }

    void severalFilesGivenToASlotGoOnFromIt()
    {
        QFETCH(bool, dialog);
        QFETCH(bool, beside);
        QTemporaryDir dir;
        for (const char *name : {"a.png", "b.png", "c.png"})
            writeFile(dir.filePath(QString::fromLatin1(name)), "");
        FingerWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.slot(3)->loadFile(dir.filePath(QStringLiteral("missing.png")));
        auto *view = window.slot(1)->findChild<PictureView *>();
        QVERIFY(view);
        if (dialog) {
            // The names are typed as a user types them: selectFile() leaves a file name line
            // that holds the focus untouched.
            bool chosen = false;
            QTimer chooser;
            connect(&chooser, &QTimer::timeout, [&] {
                auto *files = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
                auto *name =
                    files ? files->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")) : nullptr;
                if (!name)
                    return;
                files->setDirectory(dir.path());
                name->setText(QStringLiteral("\"a.png\" \"b.png\" \"c.png\""));
                QMetaObject::invokeMethod(files, "accept");
                chosen = !files->isVisible();
            });
            chooser.start(20);
            view->setFocus();
            QTest::keyClick(view, Qt::Key_Return); // returns once the dialog has closed
            chooser.stop();
            QVERIFY(chosen);
        } else {
            QMimeData data;
            data.setUrls({QUrl::fromLocalFile(dir.filePath(QStringLiteral("a.png"))),
                          QUrl::fromLocalFile(dir.filePath(QStringLiteral("b.png"))),
                          QUrl::fromLocalFile(dir.filePath(QStringLiteral("c.png")))});
            QWidget *target = view;
            QPoint at = view->rect().center();
            if (beside) {
                QWidget *setLoop = button(window, QStringLiteral("左手食指定为簸箕"));
                target = &window;
                at = setLoop->mapTo(&window, setLoop->rect().center());
            }
            QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(target, &enter);
            QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(target, &drop);
        }
        QTRY_VERIFY_WITH_TIMEOUT(settled(window), ClassifyWaitMs);
        QVERIFY(window.slot(0)->isEmpty());
        for (int finger : {1, 2, 4})
            QCOMPARE(window.slot(finger)->state().advice(), QStringLiteral("文件是空的"));
        QCOMPARE(window.slot(3)->state().advice(), QStringLiteral("文件不存在"));
    }

    // Ctrl+V puts the clipboard's image into the first empty slot.
    void pasteFillsTheFirstEmptySlot()
    {
        if (!QFile::exists(fingerprintsDir() + QStringLiteral("/labels.tsv")))
            QSKIP("the labelled prints are not here");
        FingerWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.slot(0)->loadFile(fingerprintsDir() + QStringLiteral("/s0024767.png"));
        QApplication::clipboard()->setImage(
            QImage(fingerprintsDir() + QStringLiteral("/s0024355.png")));
        QTest::keyClick(&window, Qt::Key_V, Qt::ControlModifier);
        QTRY_VERIFY_WITH_TIMEOUT(settled(window), ClassifyWaitMs);
        QCOMPARE(window.code(), QStringLiteral("ox???"));
    }

    // Several files copied in a file manager and pasted on a slot go on to the empty slots
    // after it, as when they are dropped on it; a filled slot keeps its picture.
    void pastedFilesGoOnFromTheFocusedSlot()
    {
        QTemporaryDir dir;
        QList<QUrl> urls;
        for (const char *name : {"a.png", "b.png", "c.png"}) {
            writeFile(dir.filePath(QString::fromLatin1(name)), "");
            urls << QUrl::fromLocalFile(dir.filePath(QString::fromLatin1(name)));
        }
        FingerWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.slot(2)->loadFile(dir.filePath(QStringLiteral("missing.png")));
        auto *data = new QMimeData;
        data->setUrls(urls);
        QApplication::clipboard()->setMimeData(data);
        auto *view = window.slot(1)->findChild<PictureView *>();
        view->setFocus();
        QTest::keyClick(view, Qt::Key_V, Qt::ControlModifier);
        QTRY_VERIFY_WITH_TIMEOUT(settled(window), ClassifyWaitMs);
        QVERIFY(window.slot(0)->isEmpty());
        for (int finger : {1, 3, 4})
            QCOMPARE(window.slot(finger)->state().advice(), QStringLiteral("文件是空的"));
        QCOMPARE(window.slot(2)->state().advice(), QStringLiteral("文件不存在"));
    }
};

QTEST_MAIN(FingerWindowTest)
#include "tst_fingers_window.moc"
