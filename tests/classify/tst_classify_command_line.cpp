// The command line, under a C and under Chinese locales: usage errors, --help and
// --version, answers in words for one to five pictures, --overlay, and a hand with a finger
// that cannot be read. Pictures are made here; the labelled prints are
// tst_classify_known_prints' job.

#include "ClassifierRun.h"
#include "PictureFixtures.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <clocale>
#include <cwchar>
#include <sys/stat.h>

class CommandLineTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase_data();
    void init();

    void usageErrors_data();
    void usageErrors();
    void helpWinsOverEverythingElse();
    void helpIsTheManualSource();
    void helpFitsATerminal();
    void version();
    void namesAfterDoubleDashArePictures();
    void oneToFourPicturesInWords();
    void overlayPerPictureWithoutOverwriting();
    void overlayFolderThatCannotBeMade();
    void handWithAnUnreadableFinger();
    void answersThatCannotBeWritten();
    void networksThatCannotBeUsed_data();
    void networksThatCannotBeUsed();

private:
    QString picture(const QString &name);
    ClassifierRun run(const QStringList &arguments) const;
    // The English or the Chinese text, as the locale of this round says.
    QString say(const char *english, const char *chinese) const;

    QTemporaryDir m_dir;
    QString m_locale;
    bool m_chinese = false;
    QString m_noSuchFile;
};

void CommandLineTest::initTestCase_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<bool>("chinese");
    QTest::addColumn<QString>("noSuchFile"); // the C library's own words
    QTest::newRow("C") << "C" << false << "No such file or directory";
    QTest::newRow("zh_CN") << "zh_CN.UTF-8" << true << "没有那个文件或目录";
    // No catalogue of its own: gettext falls back to the one for zh, but the C library
    // speaks traditional Chinese.
    QTest::newRow("zh_TW") << "zh_TW.UTF-8" << true << "沒有此一檔案或目錄";
}

void CommandLineTest::init()
{
    QVERIFY(m_dir.isValid());
    QFETCH_GLOBAL(QString, locale);
    QFETCH_GLOBAL(bool, chinese);
    QFETCH_GLOBAL(QString, noSuchFile);
    m_locale = locale;
    m_chinese = chinese;
    m_noSuchFile = noSuchFile;
}

QString CommandLineTest::picture(const QString &name)
{
    const QString path = m_dir.filePath(name);
    QDir().mkpath(QFileInfo(path).path());
    if (!writeFile(path, encoded(syntheticPrint(), "PNG")))
        qWarning("could not write %s", qPrintable(path));
    return path;
}

ClassifierRun CommandLineTest::run(const QStringList &arguments) const
{
    return runClassifier(arguments, {"LC_ALL=" + m_locale, "LANGUAGE="});
}

QString CommandLineTest::say(const char *english, const char *chinese) const
{
    return QString::fromUtf8(m_chinese ? chinese : english);
}

void CommandLineTest::usageErrors_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("english");
    QTest::addColumn<QString>("chinese");
    const QStringList five = {"1.png", "2.png", "3.png", "4.png", "5.png"};
    QTest::newRow("nothing") << QStringList() << "no picture given"
                             << "没有给出图片";
    QTest::newRow("six pictures") << five + QStringList{"6.png"} << "got 6"
                                  << "给了 6 张";
    QTest::newRow("unknown option") << QStringList{"--jsno", "1.png"} << "unknown option --jsno"
                                    << "不认识的选项 --jsno";
    QTest::newRow("--json alone") << QStringList{"--json"} << "no picture given"
                                  << "没有给出图片";
    QTest::newRow("--overlay without folder")
        << QStringList{"--json", "1.png", "--overlay"} << "needs a folder"
        << "要跟一个文件夹";
    QTest::newRow("--overlay= empty")
        << QStringList{"--overlay=", "--json", "1.png"} << "needs a folder"
        << "要跟一个文件夹";
}

// A usage error says what is wrong and how it is used, on standard error, and reads nothing.
void CommandLineTest::usageErrors()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, english);
    QFETCH(QString, chinese);
    const ClassifierRun result = run(arguments);
    QCOMPARE(result.exitCode, 2);
    QVERIFY(result.out.isEmpty());
    const QStringList lines = result.errLines();
    QCOMPARE(lines.size(), 2);
    QVERIFY2(lines[0].startsWith("tessaryn-classify: ") &&
                 lines[0].contains(m_chinese ? chinese : english),
             qPrintable(lines[0]));
    QVERIFY2(lines[1].startsWith(say("usage: tessaryn-classify", "用法：tessaryn-classify")),
             qPrintable(lines[1]));
}

void CommandLineTest::helpWinsOverEverythingElse()
{
    for (const QStringList &arguments :
         {QStringList{"--help"}, QStringList{"--json", "-h"}, QStringList{"--help", "--bogus"}}) {
        const ClassifierRun result = run(arguments);
        QCOMPARE(result.exitCode, 0);
        QVERIFY(result.err.isEmpty());
        const QString help = QString::fromUtf8(result.out);
        for (const QString &topic : {say("Usage:", "用法："), QString("--json"),
                                     QString("--overlay"), say("Exit status:", "退出状态：")})
            QVERIFY2(help.contains(topic), qPrintable(topic));
    }
}

// --help prints the help source of its language, from which the manual pages are made;
// the README shows the English one.
void CommandLineTest::helpIsTheManualSource()
{
    const QString source = qEnvironmentVariable("TESSARYN_SOURCE_DIR");
    QFile help(source +
               (m_chinese ? "/classify/manual/help.zh_CN.txt" : "/classify/manual/help.en.txt"));
    QVERIFY(help.open(QIODevice::ReadOnly));
    const ClassifierRun result = run({"--help"});
    QCOMPARE(QString::fromUtf8(result.out), QString::fromUtf8(help.readAll()));
    if (m_chinese)
        return;
    QFile readme(source + "/README.md");
    QVERIFY(readme.open(QIODevice::ReadOnly));
    QVERIFY2(readme.readAll().contains("```text\n" + result.out + "```\n"),
             "README.md does not show the output of tessaryn-classify --help");
}

// The help and the usage reminder are read on terminals of 80 columns, where a longer line
// wraps in the middle of a word; a Chinese character takes two.
void CommandLineTest::helpFitsATerminal()
{
    std::setlocale(LC_CTYPE, "C.UTF-8");
    const QStringList lines = run({"--help"}).outLines() + run({}).errLines();
    QVERIFY(lines.size() > 40);
    for (const QString &line : lines) {
        const std::wstring wide = line.toStdWString();
        QVERIFY2(::wcswidth(wide.c_str(), wide.size()) <= 80, qPrintable(line));
    }
}

void CommandLineTest::version()
{
    const ClassifierRun result = run({"--version"});
    QCOMPARE(result.exitCode, 0);
    QVERIFY(result.err.isEmpty());
    QVERIFY2(QRegularExpression("^tessaryn-classify \\d+(\\.\\d+)+\n$")
                 .match(QString::fromUtf8(result.out))
                 .hasMatch(),
             result.out.constData());
}

void CommandLineTest::namesAfterDoubleDashArePictures()
{
    const ClassifierRun result = run({"--json", "--", "--help"});
    QCOMPARE(result.exitCode, 1);
    const QList<QJsonObject> answers = result.jsonLines();
    QCOMPARE(answers.size(), 1);
    QCOMPARE(answers[0].value("file").toString(), QStringLiteral("--help"));
    QVERIFY(answers[0].contains("error"));
}

// Fewer than five pictures are not a hand: each gets its answer in words, no number; a
// missing one is said to be unreadable, with the system's reason in the same language. A
// name that holds a mark of the message it goes into is printed as it is, but for its
// control characters (a line break, a terminal's escape sequence), each shown as '?'.
void CommandLineTest::oneToFourPicturesInWords()
{
    const QString print = picture("print.png");
    const QString missing = m_dir.filePath("丢了 {2}\n\x1b]0;x\a\u0085.png");
    const QString shown = m_dir.filePath("丢了 {2}??]0;x??.png");
    const QString separator = say(": ", "：");
    const QStringList patterns = m_chinese ? QStringList{"斗", "簸箕", "弓形纹", "无法判断"}
                                           : QStringList{"whorl", "loop", "arch", "unsure"};

    const ClassifierRun one = run({print});
    QCOMPARE(one.exitCode, 0);
    QCOMPARE(one.outLines().size(), 1);
    const QString answer = one.outLines()[0];
    QVERIFY2(answer.startsWith(print + separator), qPrintable(answer));
    const QString words = answer.mid(print.size() + separator.size());
    QVERIFY2(std::any_of(patterns.begin(), patterns.end(),
                         [&](const QString &name) { return words.startsWith(name); }),
             qPrintable(words));
    QVERIFY2(!words.contains(QRegularExpression("\\d")), qPrintable(words));

    const ClassifierRun four = run({print, missing, print, print});
    QCOMPARE(four.exitCode, 1);
    const QStringList lines = four.outLines();
    QCOMPARE(lines.size(), 4);
    QCOMPARE(lines[1], shown + separator + say("could not be read", "未能读取"));
    QCOMPARE(lines[2], answer);
    QVERIFY(four.errLines().contains("tessaryn-classify: " + shown + ": " + m_noSuchFile));
}

// Two pictures of one name in different folders get an overlay each; the folder is made.
// The overlays are as private as the user's umask makes new files. An overlay's name may be
// as long as a file's name can be.
void CommandLineTest::overlayPerPictureWithoutOverwriting()
{
    const QString longName = QString(80, QChar(0x6307)); // 240 bytes of 指
    const QStringList inputs = {picture("left/print.png"), picture("right/print.png"),
                                picture(longName + ".png")};
    const QString overlays = m_dir.filePath("叠加 图 " + m_locale);
    const mode_t umask = ::umask(077);
    const ClassifierRun result = run(QStringList{"--json", "--overlay", overlays} + inputs);
    ::umask(umask);
    QCOMPARE(result.exitCode, 0);
    QCOMPARE(result.jsonLines().size(), 3);
    const QStringList written = QDir(overlays).entryList(QDir::Files, QDir::Name);
    QCOMPARE(written,
             (QStringList{"print-2.overlay.png", "print.overlay.png", longName + ".overlay.png"}));
    for (const QString &name : written) {
        const QImage overlay(QDir(overlays).filePath(name));
        QCOMPARE(overlay.size(), syntheticPrint().size());
        QVERIFY2(!overlay.allGray(), "nothing is drawn in colour");
        QCOMPARE(QFileInfo(QDir(overlays).filePath(name)).permissions(),
                 QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);
    }
}

// Without an overlay folder the answers are still given; the failure is the exit code's.
void CommandLineTest::overlayFolderThatCannotBeMade()
{
    const QString blocked = m_dir.filePath("a file");
    QVERIFY(writeFile(blocked, "in the way"));
    const ClassifierRun result = run({"--json", "--overlay", blocked, picture("p.png")});
    QCOMPARE(result.exitCode, 1);
    QCOMPARE(result.jsonLines().size(), 1);
    QVERIFY(result.jsonLines()[0].contains("class"));
    QCOMPARE(result.errLines().size(), 1);
    QVERIFY2(result.errLines()[0].contains(say("overlay folder", "叠加图文件夹")),
             result.err.constData());
}

// The other fingers are still answered; the unreadable one is a ? for the eye to judge.
void CommandLineTest::handWithAnUnreadableFinger()
{
    const QString missing = m_dir.filePath("食指.png");
    const QString print = picture("print.png");
    const ClassifierRun result = run({print, missing, print, print, print});
    QCOMPARE(result.exitCode, 1);
    QVERIFY(result.errLines().contains("tessaryn-classify: " + missing + ": " + m_noSuchFile));
    const QStringList lines = result.outLines();
    QCOMPARE(lines.size(), 7);
    const QStringList fingers = m_chinese ? QStringList{"拇指", "食指", "中指", "无名指", "小指"}
                                          : QStringList{"thumb", "index finger", "middle finger",
                                                        "ring finger", "little finger"};
    for (int i = 0; i < 5; ++i) {
        QVERIFY2(lines[i].startsWith(fingers[i]), qPrintable(lines[i]));
        QVERIFY(lines[i].endsWith(i == 1 ? missing : print));
    }
    QVERIFY(lines[1].contains(say("could not be read", "未能读取")));
    const QString codeLabel = say("Fingerprint code: ", "指纹编码：");
    QVERIFY2(lines[5].startsWith(codeLabel), qPrintable(lines[5]));
    QCOMPARE(lines[5].mid(codeLabel.size()).size(), 5);
    QCOMPARE(lines[5].mid(codeLabel.size()).at(1), QLatin1Char('?'));
    QVERIFY2(lines[6].contains(fingers[1]) && lines[6].contains(say("main window", "主窗口")),
             qPrintable(lines[6]));
}

// Answers that standard output did not take are a failure, said on standard error.
void CommandLineTest::answersThatCannotBeWritten()
{
    const QString print = picture("print.png");
    for (const QStringList &arguments :
         {QStringList{print}, QStringList{"--json", print, print}, QStringList{"--help"}}) {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("LC_ALL", m_locale);
        environment.insert("LANGUAGE", "");
        process.setProcessEnvironment(environment);
        process.setStandardOutputFile("/dev/full");
        process.start(qEnvironmentVariable("TESSARYN_CLASSIFY"), arguments);
        QVERIFY(process.waitForFinished(240000));
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), 1);
        const QString err = QString::fromUtf8(process.readAllStandardError());
        QVERIFY2(err.startsWith("tessaryn-classify: " +
                                say("cannot write the answers: ", "无法写出回答：")),
                 qPrintable(err));
    }
}

void CommandLineTest::networksThatCannotBeUsed_data()
{
    QTest::addColumn<QByteArray>("cardNetwork"); // what the card network's file holds
    QTest::addColumn<QString>("english");
    QTest::addColumn<QString>("chinese");
    QTest::newRow("missing") << QByteArray() << "cannot open the network file"
                             << "无法打开网络文件";
    QTest::newRow("a folder") << QByteArray("folder") << "cannot read the network file"
                              << "无法读取网络文件";
    QTest::newRow("not the built one") << QByteArray("not a network") << "is not the one"
                                       << "不是本程序构建时所用的";
}

// A network that cannot be used stops the program before any picture, with the reason in
// the user's language and the file it concerns.
void CommandLineTest::networksThatCannotBeUsed()
{
    QFETCH(QByteArray, cardNetwork);
    QFETCH(QString, english);
    QFETCH(QString, chinese);
    QTemporaryDir networks;
    const QString card = networks.filePath("card-model.onnx");
    if (cardNetwork == "folder")
        QVERIFY(QDir().mkdir(card));
    else if (!cardNetwork.isNull())
        QVERIFY(writeFile(card, cardNetwork));
    const ClassifierRun result = runClassifier(
        {"--json", picture("p.png")},
        {"LC_ALL=" + m_locale, "LANGUAGE=", "TESSARYN_CLASSIFY_MODELS=" + networks.path()});
    QCOMPARE(result.exitCode, 1);
    QVERIFY(result.out.isEmpty());
    QCOMPARE(result.errLines().size(), 1);
    const QString line = result.errLines()[0];
    QVERIFY2(line.startsWith("tessaryn-classify: ") &&
                 line.contains(m_chinese ? chinese : english) && line.contains(card),
             qPrintable(line));
}

QTEST_GUILESS_MAIN(CommandLineTest)
#include "tst_classify_command_line.moc"
