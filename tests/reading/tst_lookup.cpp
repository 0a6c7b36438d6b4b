// The lookup as the user meets it: choosing a code in the real window's list shows that
// code's reading file from the working directory, or one error and an empty box.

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
    void init();
    void cleanup();

    void choosingACodeShowsItsFile_data();
    void choosingACodeShowsItsFile();
    void placeholderEmptiesTheBoxForGood();
    void emptyFileGivesEmptyBoxAndNoError();
    void missingFileGivesOneErrorAndAnEmptyBox();
    void eachArrowKeyStepRunsOneLookup();

private:
    TestApplication &application() { return TestApplication::instance(); }
    TForm1 *form() const { return m_window->form(); }
    void writeReading(const QString &code, const QByteArray &bytes);
    // Moves the list's selection one entry down or up with the keyboard.
    void pressKey(Qt::Key key);
    void choose(const QString &entry);

    std::unique_ptr<FormInTemporaryDirectory> m_window;
};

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

TESSARYN_TEST_MAIN(LookupTest)
#include "tst_lookup.moc"
