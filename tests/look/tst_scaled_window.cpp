// The program's real window at 1× and 2× scale, driven with real X input: the result box's
// Song face is drawn from the face's bitmap strikes at 1× (every pixel is paper or ink) and
// from antialiased outlines at 2×, and the opened code list is a column of 8 rows of the
// 12-pixel face, whatever the scale.

#include <QGuiApplication>
#include <QProcess>
#include <QScreen>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

namespace {

QString xdotool(const QStringList &arguments)
{
    QProcess process;
    process.start(QStringLiteral("xdotool"), arguments);
    if (!process.waitForFinished(10000))
        return {};
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

QStringList visibleWindowsOf(qint64 pid)
{
    return xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                    QStringLiteral("--pid"), QString::number(pid)})
        .split(u'\n', Qt::SkipEmptyParts);
}

QRect geometryOf(const QString &window)
{
    // xdotool prints WINDOW=…, X=…, Y=…, WIDTH=…, HEIGHT=…, SCREEN=… a line each.
    QMap<QString, int> values;
    for (const QString &line :
         xdotool({QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), window})
             .split(u'\n'))
        values[line.section(u'=', 0, 0)] = line.section(u'=', 1).toInt();
    return {values[QStringLiteral("X")], values[QStringLiteral("Y")],
            values[QStringLiteral("WIDTH")], values[QStringLiteral("HEIGHT")]};
}

// The program, started at a scale factor in the folder of the reading files; ended with
// the object.
class ScaledProgram {
public:
    explicit ScaledProgram(int scale)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtimeDir.path());
        environment.insert(QStringLiteral("QT_SCALE_FACTOR"), QString::number(scale));
        m_process.setProcessEnvironment(environment);
        m_process.setWorkingDirectory(qEnvironmentVariable("TESSARYN_SOURCE_DIR") +
                                      QStringLiteral("/data/readings"));
        m_process.start(qEnvironmentVariable("TESSARYN_PROGRAM"), {});
    }
    ~ScaledProgram()
    {
        m_process.terminate();
        if (!m_process.waitForFinished(5000))
            m_process.kill();
    }
    ScaledProgram(const ScaledProgram &) = delete;
    ScaledProgram &operator=(const ScaledProgram &) = delete;

    qint64 pid() const { return m_process.processId(); }

private:
    QTemporaryDir m_runtimeDir;
    QProcess m_process;
};

} // namespace

class ScaledWindowTest : public QObject {
    Q_OBJECT

private slots:
    void songFaceIsCrispAtItsBitmapSizes_data();
    void songFaceIsCrispAtItsBitmapSizes();
    void codeListShowsEightRows_data();
    void codeListShowsEightRows();

private:
    QString waitForMainWindow(const ScaledProgram &program, int scale);
};

QString ScaledWindowTest::waitForMainWindow(const ScaledProgram &program, int scale)
{
    QString window;
    const auto shown = [&] {
        const QStringList windows = visibleWindowsOf(program.pid());
        window = windows.value(0);
        return !window.isEmpty() && geometryOf(window).size() == QSize(466, 391) * scale;
    };
    if (!QTest::qWaitFor(shown, 15000))
        return {};
    return window;
}

void ScaledWindowTest::songFaceIsCrispAtItsBitmapSizes_data()
{
    QTest::addColumn<int>("scale");
    QTest::addColumn<bool>("bitmap");
    QTest::newRow("1x: bitmap strikes") << 1 << true;
    QTest::newRow("2x: antialiased outlines") << 2 << false;
}

void ScaledWindowTest::songFaceIsCrispAtItsBitmapSizes()
{
    QFETCH(int, scale);
    QFETCH(bool, bitmap);
    ScaledProgram program(scale);
    const QString window = waitForMainWindow(program, scale);
    QVERIFY(!window.isEmpty());

    // The first lines of the introduction, inside the result box and clear of its frame
    // and scroll bar.
    const QRect text(20, 150, 380, 40);
    QSet<QRgb> colours;
    const auto drawn = [&] {
        const QImage shot = QGuiApplication::primaryScreen()
                                ->grabWindow(window.toULongLong())
                                .toImage()
                                .convertToFormat(QImage::Format_RGB32);
        colours.clear();
        const QRect area(text.topLeft() * scale, text.size() * scale);
        for (int y = area.top(); y <= area.bottom(); ++y) {
            for (int x = area.left(); x <= area.right(); ++x)
                colours.insert(shot.pixel(x, y));
        }
        return colours.size() >= 2;
    };
    QVERIFY(QTest::qWaitFor(drawn, 10000));
    if (bitmap)
        QVERIFY2(colours.size() == 2, qPrintable(QString::number(colours.size())));
    else
        QVERIFY2(colours.size() > 8, qPrintable(QString::number(colours.size())));
}

void ScaledWindowTest::codeListShowsEightRows_data()
{
    QTest::addColumn<int>("scale");
    QTest::newRow("1x") << 1;
    QTest::newRow("2x") << 2;
}

void ScaledWindowTest::codeListShowsEightRows()
{
    QFETCH(int, scale);
    ScaledProgram program(scale);
    const QString window = waitForMainWindow(program, scale);
    QVERIFY(!window.isEmpty());

    // The list's arrow: the list lies at 202, 13 (154 × 20) in the query tab's frame, which
    // starts under the banner and a tab bar of some 20 pixels.
    const QRect frame = geometryOf(window);
    const QPoint arrow = frame.topLeft() + QPoint(202 + 146, 73 + 20 + 13 + 10) * scale;
    xdotool({QStringLiteral("mousemove"), QString::number(arrow.x()), QString::number(arrow.y()),
             QStringLiteral("click"), QStringLiteral("1")});

    QRect popup;
    const auto opened = [&] {
        for (const QString &id : visibleWindowsOf(program.pid())) {
            if (id != window)
                popup = geometryOf(id);
        }
        return popup.isValid();
    };
    QVERIFY(QTest::qWaitFor(opened, 10000));
    // 8 rows of the 12-pixel face with the skin's 2 pixels above and below, and the list's
    // frame; 33 entries would be a 500-pixel column.
    const int rows = 8 * (12 + 2 * 2) * scale;
    QVERIFY2(popup.height() >= rows && popup.height() <= rows + 4 * scale,
             qPrintable(QString::number(popup.height())));
}

QTEST_MAIN(ScaledWindowTest)
#include "tst_scaled_window.moc"
