// The program's window on a real X server: its client area, that it can be neither
// resized nor maximised, and that the banner shows. Under QT_SCALE_FACTOR=2 the program
// runs at twice the size, where the banner must be the one drawn at that size, not the
// small one stretched. It leaves a screenshot for a person to look at:
// real-window.png (real-window@2x.png at twice the size) in the working directory, or the
// file TESSARYN_SCREENSHOT names.

#include "JpegDecoder.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QTemporaryDir>
#include <QtTest>

namespace {

QString run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(10000))
        return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The numbers of an X property, e.g. "_MOTIF_WM_HINTS(_MOTIF_WM_HINTS) = 0x3, 0x2e, …".
QList<quint32> numbersOf(const QString &property)
{
    QList<quint32> numbers;
    const QString values = property.section(u'=', 1);
    for (const QString &value : values.split(u',', Qt::SkipEmptyParts))
        numbers.append(value.trimmed().toUInt(nullptr, 0));
    return numbers;
}

QImage decodedResource(const QString &name)
{
    QFile file(name);
    return file.open(QIODevice::ReadOnly) ? decodeJpeg(file.readAll()) : QImage();
}

// How many pixels of `shot` differ from `expected` by more than `tolerance` in a colour
// channel, leaving out `skip`.
int differingPixels(const QImage &shot, const QImage &expected, const QRect &skip,
                    int tolerance = 8)
{
    int count = 0;
    for (int y = 0; y < expected.height(); ++y) {
        for (int x = 0; x < expected.width(); ++x) {
            if (skip.contains(x, y))
                continue;
            const QColor a = shot.pixelColor(x, y);
            const QColor b = expected.pixelColor(x, y);
            if (std::max({std::abs(a.red() - b.red()), std::abs(a.green() - b.green()),
                          std::abs(a.blue() - b.blue())}) > tolerance)
                ++count;
        }
    }
    return count;
}

} // namespace

class RealWindowTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void clientAreaIsFixedWithoutMaximise();
    void bannerShowsAndScreenshotIsWritten();

private:
    // The program inherits the scale, and the test measures in the same device pixels.
    const int m_scale = std::max(1, qEnvironmentVariableIntValue("QT_SCALE_FACTOR"));
    QTemporaryDir m_runtimeDir;
    QProcess m_program;
    QString m_window;
};

void RealWindowTest::initTestCase()
{
    QVERIFY(m_runtimeDir.isValid());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtimeDir.path());
    m_program.setProcessEnvironment(environment);
    m_program.setWorkingDirectory(qEnvironmentVariable("TESSARYN_SOURCE_DIR") +
                                  QStringLiteral("/data/readings"));
    m_program.start(qEnvironmentVariable("TESSARYN_PROGRAM"), {});
    QVERIFY2(m_program.waitForStarted(), qPrintable(m_program.errorString()));

    const QString pid = QString::number(m_program.processId());
    QTRY_VERIFY_WITH_TIMEOUT(
        !(m_window = run(QStringLiteral("xdotool"),
                         {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                          QStringLiteral("--pid"), pid})
                         .section(u'\n', 0, 0))
             .isEmpty(),
        15000);
}

void RealWindowTest::cleanupTestCase()
{
    m_program.terminate();
    m_program.waitForFinished(5000);
}

void RealWindowTest::clientAreaIsFixedWithoutMaximise()
{
    const int width = 466 * m_scale, height = 391 * m_scale;
    const QString info = run(QStringLiteral("xwininfo"), {QStringLiteral("-id"), m_window});
    QVERIFY2(info.contains(QStringLiteral("Width: %1\n").arg(width)) &&
                 info.contains(QStringLiteral("Height: %1\n").arg(height)),
             qPrintable(info));

    const QString hints = run(QStringLiteral("xprop"),
                              {QStringLiteral("-id"), m_window, QStringLiteral("WM_NORMAL_HINTS")});
    const QString size = QStringLiteral("%1 by %2").arg(width).arg(height);
    QVERIFY2(hints.contains(QStringLiteral("minimum size: ") + size) &&
                 hints.contains(QStringLiteral("maximum size: ") + size),
             qPrintable(hints));

    // Motif hints: flags, functions, decorations. Bit 0 of either list means "all but
    // those listed", so it must be clear; maximise is bit 4 of functions and bit 6 of
    // decorations.
    const QList<quint32> motif =
        numbersOf(run(QStringLiteral("xprop"),
                      {QStringLiteral("-id"), m_window, QStringLiteral("_MOTIF_WM_HINTS")}));
    QVERIFY(motif.size() >= 3);
    QCOMPARE(motif[0] & 0x3, 0x3u);
    QCOMPARE(motif[1] & (0x1 | 0x10), 0u);
    QCOMPARE(motif[2] & (0x1 | 0x40), 0u);
    QVERIFY(motif[2] & 0x20); // the minimise button stays
}

void RealWindowTest::bannerShowsAndScreenshotIsWritten()
{
    const QImage banner = decodedResource(m_scale == 1 ? QStringLiteral(":/banner.jpg")
                                                       : QStringLiteral(":/banner@2x.jpg"));
    QCOMPARE(banner.size(), QSize(466, 73) * m_scale);
    // "Ver:" and the version text sit on the banner's top right corner.
    const QRect overlaid(330 * m_scale, 0, 136 * m_scale, 20 * m_scale);

    QImage shot;
    const auto grab = [&] {
        shot = QGuiApplication::primaryScreen()->grabWindow(m_window.toULongLong()).toImage();
        return shot.size() == QSize(466, 391) * m_scale &&
               differingPixels(shot, banner, overlaid) < banner.width() * banner.height() / 100;
    };
    QTRY_VERIFY_WITH_TIMEOUT(grab(), 10000);

    const QString path = qEnvironmentVariable(
        "TESSARYN_SCREENSHOT",
        QDir::current().filePath(m_scale == 1
                                     ? QStringLiteral("real-window.png")
                                     : QStringLiteral("real-window@%1x.png").arg(m_scale)));
    QVERIFY2(shot.save(path, "PNG"), qPrintable(path));
    qInfo("screenshot: %s", qPrintable(path));

    if (m_scale == 1)
        return;
    // Stretched, the small banner's strokes and letters blur over twice the pixels; drawn
    // at the size, they keep their edges. Either way of stretching leaves many pixels far
    // from what the screen shows.
    const QImage small = decodedResource(QStringLiteral(":/banner.jpg"));
    for (const auto mode : {Qt::SmoothTransformation, Qt::FastTransformation}) {
        const QImage stretched = small.scaled(banner.size(), Qt::IgnoreAspectRatio, mode);
        const int far = differingPixels(shot, stretched, overlaid, 48);
        qInfo("pixels far from the stretched 1x banner (%s): %d of %d",
              mode == Qt::SmoothTransformation ? "smooth" : "fast", far,
              banner.width() * banner.height());
        QVERIFY2(far > banner.width() * banner.height() / 50, "the banner is a stretched copy");
    }
}

QTEST_MAIN(RealWindowTest)
#include "tst_real_window.moc"
