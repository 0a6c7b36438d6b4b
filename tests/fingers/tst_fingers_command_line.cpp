// tessaryn-fingers's command line: what each asks, and that help, version and a wrong
// option are answered without a window, help and version also where there is no display.

#include "CommandLine.h"

#include <QProcess>
#include <QTest>

using namespace fingers;
using Ask = CommandLine::Ask;

class CommandLineTest : public QObject {
    Q_OBJECT

private slots:
    void asked_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<Ask>("ask");
        QTest::addColumn<QStringList>("pictures");
        const QStringList none;
        QTest::newRow("nothing") << none << Ask::Window << none;
        QTest::newRow("pictures") << QStringList{"a.jpg", "指纹 b.png"} << Ask::Window
                                  << QStringList{"a.jpg", "指纹 b.png"};
        QTest::newRow("file address") << QStringList{"file:///home/u/%E6%8C%87%E7%BA%B9.jpg"}
                                      << Ask::Window << QStringList{"/home/u/指纹.jpg"};
        QTest::newRow("help") << QStringList{"a.jpg", "--help"} << Ask::Help
                              << QStringList{"a.jpg"};
        QTest::newRow("-h") << QStringList{"-h"} << Ask::Help << none;
        QTest::newRow("version") << QStringList{"--version"} << Ask::Version << none;
        // Before Qt has taken its own options, they must not hide a --help.
        QTest::newRow("help behind an option of Qt's")
            << QStringList{"-platform", "offscreen", "--help"} << Ask::Help
            << QStringList{"offscreen"};
        QTest::newRow("unknown option")
            << QStringList{"--colour", "a.jpg"} << Ask::UnknownOption << QStringList{"a.jpg"};
        QTest::newRow("after --, a picture") << QStringList{"--", "--help", "-x.jpg", "-"}
                                             << Ask::Window << QStringList{"--help", "-x.jpg", "-"};
    }

    void asked()
    {
        QFETCH(QStringList, arguments);
        QFETCH(Ask, ask);
        QFETCH(QStringList, pictures);
        arguments.prepend(QStringLiteral("tessaryn-fingers"));
        const CommandLine line = readCommandLine(arguments);
        QCOMPARE(line.ask, ask);
        QCOMPARE(line.pictures, pictures);
        if (ask == Ask::UnknownOption)
            QCOMPARE(line.unknownOption, QStringLiteral("--colour"));
    }

    // The program itself. Help and version with no display and no platform asked for, where
    // a window would abort; a wrong option is told once Qt has taken its own options, which
    // needs a platform, offscreen here.
    void answeredWithoutAWindow_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("locale");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("said");
        QTest::newRow("help") << QStringList{"--help"} << "C.UTF-8" << 0
                              << "Usage: tessaryn-fingers";
        QTest::newRow("help in Chinese")
            << QStringList{"--help"} << "zh_CN.UTF-8" << 0 << "用法：tessaryn-fingers";
        QTest::newRow("version") << QStringList{"--version"} << "C.UTF-8" << 0
                                 << "tessaryn-fingers " TESSARYN_VERSION;
        QTest::newRow("unknown option") << QStringList{"-platform", "offscreen", "--colour"}
                                        << "zh_CN.UTF-8" << 2 << "不认识的选项 --colour";
    }

    void answeredWithoutAWindow()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, locale);
        QFETCH(int, status);
        QFETCH(QString, said);
        QProcess program;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "LANGUAGE"})
            environment.remove(QString::fromLatin1(name));
        environment.insert(QStringLiteral("LC_ALL"), locale);
        program.setProcessEnvironment(environment);
        program.start(QStringLiteral(TESSARYN_FINGERS_PROGRAM), arguments);
        QVERIFY(program.waitForFinished(30000));
        const QString written =
            QString::fromUtf8(program.readAllStandardOutput() + program.readAllStandardError());
        QVERIFY2(written.contains(said), qPrintable(written));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), status);
    }
};

QTEST_GUILESS_MAIN(CommandLineTest)
#include "tst_fingers_command_line.moc"
