// The command line: usage errors, --help, --overlay and a hand with a finger that cannot be
// read. Pictures are made here; the labelled prints are tst_classify_known_prints' job.

#include "ClassifierRun.h"
#include "PictureFixtures.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

class CommandLineTest : public QObject {
    Q_OBJECT

private slots:
    void init() { QVERIFY(m_dir.isValid()); }

    void usageErrors_data();
    void usageErrors();
    void helpWinsOverEverythingElse();
    void namesAfterDoubleDashArePictures();
    void overlayPerPictureWithoutOverwriting();
    void overlayFolderThatCannotBeMade();
    void handWithAnUnreadableFinger();

private:
    QString picture(const QString &name);

    QTemporaryDir m_dir;
};

QString CommandLineTest::picture(const QString &name)
{
    const QString path = m_dir.filePath(name);
    QDir().mkpath(QFileInfo(path).path());
    if (!writeFile(path, encoded(syntheticPrint(), "PNG")))
        qWarning("could not write %s", qPrintable(path));
    return path;
}

void CommandLineTest::usageErrors_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("problem");
    const QStringList four = {"1.png", "2.png", "3.png", "4.png"};
    QTest::newRow("nothing") << QStringList() << "five pictures";
    QTest::newRow("four pictures") << four << "got 4";
    QTest::newRow("six pictures") << four + QStringList{"5.png", "6.png"} << "got 6";
    QTest::newRow("unknown option") << QStringList{"--jsno", "1.png"} << "unknown option --jsno";
    QTest::newRow("--json alone") << QStringList{"--json"} << "at least one picture";
    QTest::newRow("--overlay without folder")
        << QStringList{"--json", "1.png", "--overlay"} << "needs a folder";
    QTest::newRow("--overlay= empty")
        << QStringList{"--overlay=", "--json", "1.png"} << "needs a folder";
}

// A usage error says what is wrong and how it is used, on standard error, and reads nothing.
void CommandLineTest::usageErrors()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, problem);
    const ClassifierRun run = runClassifier(arguments);
    QCOMPARE(run.exitCode, 2);
    QVERIFY(run.out.isEmpty());
    const QStringList lines = run.errLines();
    QCOMPARE(lines.size(), 2);
    QVERIFY2(lines[0].startsWith("tessaryn-classify: ") && lines[0].contains(problem),
             qPrintable(lines[0]));
    QVERIFY(lines[1].startsWith("usage: tessaryn-classify"));
}

void CommandLineTest::helpWinsOverEverythingElse()
{
    for (const QStringList &arguments :
         {QStringList{"--help"}, QStringList{"--json", "-h"}, QStringList{"--help", "--bogus"}}) {
        const ClassifierRun run = runClassifier(arguments);
        QCOMPARE(run.exitCode, 0);
        QVERIFY(run.err.isEmpty());
        const QString help = QString::fromUtf8(run.out);
        for (const char *topic : {"usage:", "--json", "--overlay", "Exit status"})
            QVERIFY2(help.contains(topic), topic);
    }
}

void CommandLineTest::namesAfterDoubleDashArePictures()
{
    const ClassifierRun run = runClassifier({"--json", "--", "--help"});
    QCOMPARE(run.exitCode, 1);
    const QList<QJsonObject> answers = run.jsonLines();
    QCOMPARE(answers.size(), 1);
    QCOMPARE(answers[0].value("file").toString(), QStringLiteral("--help"));
    QVERIFY(answers[0].contains("error"));
}

// Two pictures of one name in different folders get an overlay each; the folder is made.
void CommandLineTest::overlayPerPictureWithoutOverwriting()
{
    const QStringList inputs = {picture("left/print.png"), picture("right/print.png")};
    const QString overlays = m_dir.filePath("叠加 图");
    const ClassifierRun run = runClassifier(QStringList{"--json", "--overlay", overlays} + inputs);
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.jsonLines().size(), 2);
    const QStringList written = QDir(overlays).entryList(QDir::Files, QDir::Name);
    QCOMPARE(written, (QStringList{"print-2.overlay.png", "print.overlay.png"}));
    for (const QString &name : written) {
        const QImage overlay(QDir(overlays).filePath(name));
        QCOMPARE(overlay.size(), syntheticPrint().size());
        QVERIFY2(!overlay.allGray(), "nothing is drawn in colour");
    }
}

void CommandLineTest::overlayFolderThatCannotBeMade()
{
    const QString blocked = m_dir.filePath("a file");
    QVERIFY(writeFile(blocked, "in the way"));
    const ClassifierRun run = runClassifier({"--json", "--overlay", blocked, picture("p.png")});
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(run.errLines().size(), 1);
    QVERIFY(run.errLines()[0].contains("overlay folder"));
}

// The other fingers are still answered; the unreadable one is a ? for the eye to judge.
void CommandLineTest::handWithAnUnreadableFinger()
{
    const QString missing = m_dir.filePath("食指.png");
    const QString print = picture("print.png");
    const ClassifierRun run = runClassifier({print, missing, print, print, print});
    QCOMPARE(run.exitCode, 1);
    // Besides this, at most notes on the other pictures.
    QVERIFY(
        run.errLines().contains("tessaryn-classify: " + missing + ": No such file or directory"));
    const QStringList lines = run.outLines();
    QCOMPARE(lines.size(), 7);
    const QStringList fingers = {"拇指", "食指", "中指", "无名指", "小指"};
    for (int i = 0; i < 5; ++i) {
        QVERIFY2(lines[i].startsWith(fingers[i]), qPrintable(lines[i]));
        QVERIFY(lines[i].endsWith(i == 1 ? missing : print));
    }
    QVERIFY(lines[1].contains("未能读取"));
    QVERIFY(lines[5].startsWith("指纹编码："));
    QCOMPARE(lines[5].mid(5, 5).at(1), QLatin1Char('?'));
    QVERIFY2(lines[6].contains("食指") && lines[6].contains("主窗口"), qPrintable(lines[6]));
}

QTEST_GUILESS_MAIN(CommandLineTest)
#include "tst_classify_command_line.moc"
