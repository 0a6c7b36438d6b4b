// The lookup as the user meets it: choosing a code in the real window's list shows that
// code's reading file from the working directory, else from the installed readings
// folder, or one error and an empty box.

#include "FingerprintCodes.h"
#include "FormInTemporaryDirectory.h"
#include "TestApplication.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

class LookupTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void choosingACodeShowsItsFile_data();
    void choosingACodeShowsItsFile();
    void placeholderEmptiesTheBoxForGood();
    void emptyFileGivesEmptyBoxAndNoError();
    void missingFileGivesOneErrorAndAnEmptyBox();
    void eachArrowKeyStepRunsOneLookup();
    void installedReadingsComeSecond_data();
    void installedReadingsComeSecond();

private:
    TestApplication &application() { return TestApplication::instance(); }
    TForm1 *form() const { return m_window->form(); }
    void writeReading(const QString &code, const QByteArray &bytes);
    // Moves the list's selection one entry down or up with the keyboard.
    void pressKey(Qt::Key key);
    void choose(const QString &entry);

    std::unique_ptr<FormInTemporaryDirectory> m_window;
    // The XDG data directories the lookup sees: the user's own and the system's.
    QTemporaryDir m_data;
};

// Nothing installed on this machine may answer a lookup: the data directories are the
// test's own, the first of the system's lacking the readings folder, the second holding it.
void LookupTest::initTestCase()
{
    QVERIFY(m_data.isValid());
    for (const char *folder : {"home", "usr/share/tessaryn/readings"})
        QVERIFY(QDir(m_data.path()).mkpath(QString::fromLatin1(folder)));
    qputenv("XDG_DATA_HOME", QFile::encodeName(m_data.filePath(QStringLiteral("home"))));
    qputenv("XDG_DATA_DIRS", QFile::encodeName(m_data.filePath(QStringLiteral("usr/local")) + u':' +
                                               m_data.filePath(QStringLiteral("usr/share"))));
}

void LookupTest::init()
{
    m_window = std::make_unique<FormInTemporaryDirectory>();
    QVERIFY(m_window->isValid());
    QVERIFY(QTest::qWaitForWindowExposed(form()));
    application().takeErrors();
}

void LookupTest::cleanup()
{
    m_window.reset();
    application().takeErrors();
}

void LookupTest::writeReading(const QString &code, const QByteArray &bytes)
{
    QFile file(m_window->filePath(code + QStringLiteral(".txt")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

void LookupTest::pressKey(Qt::Key key)
{
    form()->ComboBox->setFocus();
    QTest::keyClick(form()->ComboBox, key);
}

// Selects `entry` with the keyboard, arriving from the entry just above it.
void LookupTest::choose(const QString &entry)
{
    const int index = form()->ComboBox->findText(entry);
    QVERIFY(index > 0);
    {
        const QSignalBlocker quiet(form()->ComboBox);
        form()->ComboBox->setCurrentIndex(index - 1);
    }
    pressKey(Qt::Key_Down);
    QCOMPARE(form()->ComboBox->currentText(), entry);
}

void LookupTest::choosingACodeShowsItsFile_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("shown");

    // How each encoding decodes is the decoder's test; here, that the file's text reaches
    // the box, and that unmarked bytes are read in the locale's character set (the tests
    // run in a UTF-8 locale).
    const QString reading = QStringLiteral("斗型：意志坚定\n做事专注。");
    QTest::newRow("UTF-8 with mark") << QByteArray("\xEF\xBB\xBF") + reading.toUtf8() << reading;
    QTest::newRow("no mark, locale charset") << reading.toUtf8() << reading;
}

void LookupTest::choosingACodeShowsItsFile()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, shown);
    writeReading(QStringLiteral("xoxox"), bytes);

    choose(QStringLiteral("xoxox"));

    QCOMPARE(form()->Memo_show->toPlainText(), shown);
    QCOMPARE(application().takeErrors(), QStringList());
}

void LookupTest::placeholderEmptiesTheBoxForGood()
{
    writeReading(QStringLiteral("xxxxx"), "reading");
    choose(QStringLiteral("xxxxx"));
    QCOMPARE(form()->Memo_show->toPlainText(), QStringLiteral("reading"));

    pressKey(Qt::Key_Up);

    QCOMPARE(form()->ComboBox->currentText(), reading::PlaceholderEntry);
    QCOMPARE(form()->Memo_show->toPlainText(), QString());
    QCOMPARE(application().takeErrors(), QStringList());
}

void LookupTest::emptyFileGivesEmptyBoxAndNoError()
{
    writeReading(QStringLiteral("ooooo"), QByteArray());
    choose(QStringLiteral("ooooo"));
    QCOMPARE(form()->Memo_show->toPlainText(), QString());
    QCOMPARE(application().takeErrors(), QStringList());
}

void LookupTest::missingFileGivesOneErrorAndAnEmptyBox()
{
    choose(QStringLiteral("oxoxo"));

    const QStringList errors = application().takeErrors();
    QCOMPARE(errors.size(), 1);
    const QString fullPath = QDir(m_window->path()).filePath(QStringLiteral("oxoxo.txt"));
    QVERIFY2(errors.first().contains(fullPath), qPrintable(errors.first()));
    QVERIFY2(errors.first().contains(QString::fromLocal8Bit(strerror(ENOENT))),
             qPrintable(errors.first()));
    QCOMPARE(form()->Memo_show->toPlainText(), QString());
    QCOMPARE(form()->ComboBox->currentText(), QStringLiteral("oxoxo"));
    QVERIFY(form()->isVisible());

    // The window goes on: the next choice works as before.
    writeReading(QStringLiteral("oxoxx"), "next");
    pressKey(Qt::Key_Up);
    QCOMPARE(form()->Memo_show->toPlainText(), QStringLiteral("next"));
}

void LookupTest::eachArrowKeyStepRunsOneLookup()
{
    {
        const QSignalBlocker quiet(form()->ComboBox);
        form()->ComboBox->setCurrentIndex(0);
    }
    for (int step = 1; step <= 3; ++step)
        pressKey(Qt::Key_Down);
    QCOMPARE(form()->ComboBox->currentIndex(), 3);
    QCOMPARE(application().takeErrors().size(), 3);
}

void LookupTest::installedReadingsComeSecond_data()
{
    QTest::addColumn<QString>("here");
    QTest::addColumn<bool>("installed");
    QTest::addColumn<QString>("shown");

    QTest::newRow("here only") << QStringLiteral("file") << false << QStringLiteral("here");
    QTest::newRow("installed only") << QString() << true << QStringLiteral("installed");
    QTest::newRow("here comes first") << QStringLiteral("file") << true << QStringLiteral("here");
    // Anything under the name here is the user's: its error is shown, not the installed one.
    QTest::newRow("folder here") << QStringLiteral("folder") << true << QString();
    QTest::newRow("dangling link here") << QStringLiteral("link") << true << QString();
    QTest::newRow("neither") << QString() << false << QString();
}

void LookupTest::installedReadingsComeSecond()
{
    QFETCH(QString, here);
    QFETCH(bool, installed);
    QFETCH(QString, shown);
    const QString code = QStringLiteral("xooxo");
    const QString installedFile =
        m_data.filePath(QStringLiteral("usr/share/tessaryn/readings/xooxo.txt"));
    if (here == QLatin1String("file"))
        writeReading(code, "here");
    if (here == QLatin1String("folder"))
        QVERIFY(QDir(m_window->path()).mkdir(QStringLiteral("xooxo.txt")));
    if (here == QLatin1String("link"))
        QVERIFY(QFile::link(QStringLiteral("nowhere.txt"), m_window->filePath(code + ".txt")));
    QFile::remove(installedFile);
    if (installed) {
        QFile file(installedFile);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("installed");
    }

    choose(code);

    QCOMPARE(form()->Memo_show->toPlainText(), shown);
    const QStringList errors = application().takeErrors();
    if (shown.isEmpty()) {
        QCOMPARE(errors.size(), 1);
        const QString hereFile = QDir(m_window->path()).filePath(QStringLiteral("xooxo.txt"));
        QVERIFY2(errors.first().contains(u'“' + hereFile + u'”'), qPrintable(errors.first()));
    } else {
        QCOMPARE(errors, QStringList());
    }
}

TESSARYN_TEST_MAIN(LookupTest)
#include "tst_lookup.moc"
