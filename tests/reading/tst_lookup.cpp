// The lookup as the user meets it: choosing a code in the real window's list shows that
// code's reading file from the working directory, or one error and an empty box.

#include "FingerprintCodes.h"
#include "TestApplication.h"
#include "Unit1.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

class LookupTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void choosingACodeShowsItsFile_data();
    void choosingACodeShowsItsFile();
    void placeholderEmptiesTheBoxForGood();
    void emptyFileGivesEmptyBoxAndNoError();
    void missingFileGivesOneErrorAndAnEmptyBox();
    void eachArrowKeyStepRunsOneLookup();

private:
    TestApplication &application() { return static_cast<TestApplication &>(*Application); }
    void writeReading(const QString &code, const QByteArray &bytes);
    // Moves the list's selection one entry down or up with the keyboard.
    void pressKey(Qt::Key key);
    void choose(const QString &entry);

    std::unique_ptr<QTemporaryDir> m_workingDirectory;
    QString m_previousDirectory;
    std::unique_ptr<TForm1> m_form;
};

void LookupTest::init()
{
    m_workingDirectory = std::make_unique<QTemporaryDir>();
    QVERIFY(m_workingDirectory->isValid());
    m_previousDirectory = QDir::currentPath();
    QVERIFY(QDir::setCurrent(m_workingDirectory->path()));
    m_form = std::make_unique<TForm1>();
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
    application().takeErrors();
}

void LookupTest::cleanup()
{
    m_form.reset();
    QDir::setCurrent(m_previousDirectory);
    m_workingDirectory.reset();
    application().takeErrors();
}

void LookupTest::writeReading(const QString &code, const QByteArray &bytes)
{
    QFile file(m_workingDirectory->filePath(code + QStringLiteral(".txt")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

void LookupTest::pressKey(Qt::Key key)
{
    m_form->ComboBox->setFocus();
    QTest::keyClick(m_form->ComboBox, key);
}

// Selects `entry` with the keyboard, arriving from the entry just above it.
void LookupTest::choose(const QString &entry)
{
    const int index = m_form->ComboBox->findText(entry);
    QVERIFY(index > 0);
    {
        const QSignalBlocker quiet(m_form->ComboBox);
        m_form->ComboBox->setCurrentIndex(index - 1);
    }
    pressKey(Qt::Key_Down);
    QCOMPARE(m_form->ComboBox->currentText(), entry);
}

void LookupTest::choosingACodeShowsItsFile_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("shown");

    const QString reading = QStringLiteral("斗型：意志坚定\n做事专注。");
    QTest::newRow("UTF-8 with mark") << QByteArray("\xEF\xBB\xBF") + reading.toUtf8() << reading;
    QByteArray utf16le("\xFF\xFE", 2);
    QByteArray utf16be("\xFE\xFF", 2);
    for (const QChar c : reading) {
        utf16le.append(char(c.unicode() & 0xFF)).append(char(c.unicode() >> 8));
        utf16be.append(char(c.unicode() >> 8)).append(char(c.unicode() & 0xFF));
    }
    QTest::newRow("UTF-16 LE with mark") << utf16le << reading;
    QTest::newRow("UTF-16 BE with mark") << utf16be << reading;
    // The tests run in a UTF-8 locale, so unmarked bytes are read as UTF-8.
    QTest::newRow("no mark, locale charset") << reading.toUtf8() << reading;
    QTest::newRow("mark only") << QByteArray("\xEF\xBB\xBF") << QString();
    QTest::newRow("invalid byte kept as U+FFFD") << QByteArray("\xEF\xBB\xBF"
                                                               "a\xFF"
                                                               "b")
                                                 << QStringLiteral("a\uFFFDb");

    QTest::newRow("LF") << QByteArray("one\ntwo\n") << QStringLiteral("one\ntwo\n");
    QTest::newRow("CR LF") << QByteArray("one\r\ntwo\r\n") << QStringLiteral("one\ntwo\n");
    QTest::newRow("CR") << QByteArray("one\rtwo\r") << QStringLiteral("one\ntwo\n");
    QTest::newRow("mixed, blank lines kept")
        << QByteArray("a\r\n\r\nb\r\rc\n\nd") << QStringLiteral("a\n\nb\n\nc\n\nd");
}

void LookupTest::choosingACodeShowsItsFile()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, shown);
    writeReading(QStringLiteral("xoxox"), bytes);

    choose(QStringLiteral("xoxox"));

    QCOMPARE(m_form->Memo_show->toPlainText(), shown);
    QCOMPARE(application().takeErrors(), QStringList());
}

void LookupTest::placeholderEmptiesTheBoxForGood()
{
    writeReading(QStringLiteral("xxxxx"), "reading");
    choose(QStringLiteral("xxxxx"));
    QCOMPARE(m_form->Memo_show->toPlainText(), QStringLiteral("reading"));

    pressKey(Qt::Key_Up);

    QCOMPARE(m_form->ComboBox->currentText(), reading::PlaceholderEntry);
    QCOMPARE(m_form->Memo_show->toPlainText(), QString());
    QCOMPARE(application().takeErrors(), QStringList());
}

void LookupTest::emptyFileGivesEmptyBoxAndNoError()
{
    writeReading(QStringLiteral("ooooo"), QByteArray());
    choose(QStringLiteral("ooooo"));
    QCOMPARE(m_form->Memo_show->toPlainText(), QString());
    QCOMPARE(application().takeErrors(), QStringList());
}

void LookupTest::missingFileGivesOneErrorAndAnEmptyBox()
{
    choose(QStringLiteral("oxoxo"));

    const QStringList errors = application().takeErrors();
    QCOMPARE(errors.size(), 1);
    const QString fullPath = QDir(m_workingDirectory->path()).filePath(QStringLiteral("oxoxo.txt"));
    QVERIFY2(errors.first().contains(fullPath), qPrintable(errors.first()));
    QVERIFY2(errors.first().contains(QString::fromLocal8Bit(strerror(ENOENT))),
             qPrintable(errors.first()));
    QCOMPARE(m_form->Memo_show->toPlainText(), QString());
    QCOMPARE(m_form->ComboBox->currentText(), QStringLiteral("oxoxo"));
    QVERIFY(m_form->isVisible());

    // The window goes on: the next choice works as before.
    writeReading(QStringLiteral("oxoxx"), "next");
    pressKey(Qt::Key_Up);
    QCOMPARE(m_form->Memo_show->toPlainText(), QStringLiteral("next"));
}

void LookupTest::eachArrowKeyStepRunsOneLookup()
{
    {
        const QSignalBlocker quiet(m_form->ComboBox);
        m_form->ComboBox->setCurrentIndex(0);
    }
    for (int step = 1; step <= 3; ++step)
        pressKey(Qt::Key_Down);
    QCOMPARE(m_form->ComboBox->currentIndex(), 3);
    QCOMPARE(application().takeErrors().size(), 3);
}

TESSARYN_TEST_MAIN(LookupTest)
#include "tst_lookup.moc"
