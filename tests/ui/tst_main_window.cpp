// The main window as the form data builds it: texts, code list, hidden query button, tab
// order, font, fixed size, and the exit button.

#include "FingerprintCodes.h"
#include "TestApplication.h"
#include "Unit1.h"

#include <QFontInfo>
#include <QtTest>

#include <memory>

class MainWindowTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void startsWithTheInstructions();
    void codeListIsTheReadingCodeList();
    void queryButtonIsHidden();
    void tabMovesThroughVisibleControlsInOrder();
    void windowIsFixedAndUsesSongFace();
    void noCaptionIsCutOff();
    void exitButtonClosesTheWindow_data();
    void exitButtonClosesTheWindow();
    void enterInTheResultBoxBreaksTheLine();

private:
    std::unique_ptr<TForm1> m_form;
};

void MainWindowTest::init()
{
    m_form = std::make_unique<TForm1>();
    m_form->show();
    // The Tab test sends keys to QApplication::focusWidget(), which is null until a window is
    // active.
    QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
}

void MainWindowTest::cleanup()
{
    // Without this, init() would build the next form while the old one still exists, since its
    // assignment releases the old form last.
    m_form.reset();
}

void MainWindowTest::startsWithTheInstructions()
{
    // split() keeps empty parts, so the two blank lines of the text must turn up as empty strings.
    const QStringList lines = m_form->Memo_show->toPlainText().split(u'\n');
    const QStringList expected = {
        QStringLiteral("据研究报告发现，人的性格是与生具来的。令人奇怪的是，人的指纹也是终生"),
        QStringLiteral("不变的。世界上绝对找不到两个指纹完全相同的人，所以“指纹”就被当作犯"),
        QStringLiteral("罪侦查上的重要线索之一。虽然我们的身体是由遗传所造成，且随着环境会发"),
        QStringLiteral("生变化，只有指纹始终不会发生变化。"),
        QString(),
        QStringLiteral("指纹，大致可分为“涡纹”（又叫斗或叫箩）和“流纹”（又叫簸箕）两种。"),
        QStringLiteral("随着形状的不同，其性格和命运也不相同。想不想得知其中之奥妙？ 下面的测"),
        QStringLiteral("算程序可以通过指纹研究人的性格，辅助使您对自己或他人的性格有一定的了"),
        QStringLiteral("解，在生活中泰然处之。"),
        QString(),
        QStringLiteral("方法如下：男左手，女右手。"),
        QStringLiteral("从拇指开始，斗（或叫箩）用O(OPQ的O，不是零0），簸箕用X（XYZ的X）代表"),
        QStringLiteral("。输入5个指纹代码，然后按《开 始 算 命》按钮，结果即出。"),
    };
    QCOMPARE(lines, expected);
    QCOMPARE(m_form->PageControl1->currentWidget(), m_form->TabSheet1);
}

void MainWindowTest::codeListIsTheReadingCodeList()
{
    QStringList entries;
    for (int i = 0; i < m_form->ComboBox->count(); ++i)
        entries.append(m_form->ComboBox->itemText(i));
    QCOMPARE(entries, reading::codeList());
    // Entry 0 is the prompt, not a code, and chooseCode() likewise treats index 0 as no match.
    QCOMPARE(m_form->ComboBox->currentIndex(), 0);
    QVERIFY(!m_form->ComboBox->isEditable());

    // Binary order, "x" as 0 and "o" as 1, the thumb's letter most significant.
    QCOMPARE(entries.first(), QStringLiteral("请选择您的指纹"));
    QCOMPARE(entries.mid(1, 5),
             QStringList({QStringLiteral("xxxxx"), QStringLiteral("xxxxo"), QStringLiteral("xxxox"),
                          QStringLiteral("xxxoo"), QStringLiteral("xxoxx")}));
    // A code's index is its binary value plus 1 for the prompt: "oxxxx" is 16, so 17, and "ooooo"
    // is 31, so 32, the last entry.
    QCOMPARE(entries.at(17), QStringLiteral("oxxxx"));
    QCOMPARE(entries.last(), QStringLiteral("ooooo"));
    // That is 32 codes and the prompt; a duplicate would collapse in the set and lower the count.
    QCOMPARE(QSet<QString>(entries.begin(), entries.end()).size(), 33);
}

void MainWindowTest::queryButtonIsHidden()
{
    // Children of an unshown window are invisible too, so this says something only because init()
    // has shown the form.
    QVERIFY(!m_form->Button1->isVisible());
    QCOMPARE(m_form->Button1->text(), QStringLiteral("查询"));
}

void MainWindowTest::tabMovesThroughVisibleControlsInOrder()
{
    m_form->PageControl1->setFocus();
    // The ring must close: after six Tabs the focus is back on the page control, where it began.
    // The hidden Button1 must not turn up on the way.
    const QList<QWidget *> expected = {m_form->Memo_show,    m_form->ComboBox,
                                       m_form->Button2,      m_form->Button3,
                                       m_form->Edit_Softver, m_form->PageControl1};
    // The page control takes the focus on its tab bar.
    auto control = [this](QWidget *focus) -> QWidget * {
        return focus == m_form->PageControl1->tabBar() ? m_form->PageControl1 : focus;
    };
    QList<QWidget *> visited;
    for (qsizetype i = 0; i < expected.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited.append(control(QApplication::focusWidget()));
    }
    QCOMPARE(visited, expected);
}

void MainWindowTest::windowIsFixedAndUsesSongFace()
{
    QCOMPARE(m_form->windowTitle(), QStringLiteral("Tessaryn查询"));
    QCOMPARE(m_form->size(), QSize(466, 391));
    // Equal minimum and maximum sizes are what keep the user from resizing the window.
    QCOMPARE(m_form->minimumSize(), m_form->maximumSize());
    QVERIFY(!(m_form->windowFlags() & Qt::WindowMaximizeButtonHint));
    QVERIFY(m_form->windowFlags() & Qt::WindowMinimizeButtonHint);

    // QFontInfo describes the font actually found, not the one asked for, so a machine without the
    // face fails here and the message prints the substitute.
    const QFontInfo face(m_form->Memo_show->font());
    QVERIFY2(face.family().contains(QLatin1String("UMing")), qPrintable(face.family()));
    QCOMPARE(face.pixelSize(), 12);
}

void MainWindowTest::noCaptionIsCutOff()
{
    // Labels on a page that is not shown may not have their final geometry yet, so this page is
    // brought up before measuring. findChildren() searches the whole window, not just this page.
    m_form->PageControl1->setCurrentWidget(m_form->TabSheet2);
    for (const TLabel *label : m_form->findChildren<TLabel *>()) {
        QVERIFY2(label->width() >= label->fontMetrics().horizontalAdvance(label->text()),
                 qPrintable(label->objectName()));
        QVERIFY2(label->parentWidget()->rect().contains(label->geometry()),
                 qPrintable(label->objectName()));
    }
}

void MainWindowTest::exitButtonClosesTheWindow_data()
{
    QTest::addColumn<int>("key"); // 0: a mouse click
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");

    QTest::newRow("click") << 0 << Qt::KeyboardModifiers();
    QTest::newRow("Space") << int(Qt::Key_Space) << Qt::KeyboardModifiers();
    QTest::newRow("Enter") << int(Qt::Key_Return) << Qt::KeyboardModifiers();
    // Keypad Enter has a different key code from Return and comes with the keypad modifier, so a
    // button that answers only one of them fails a row.
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter)
                                  << Qt::KeyboardModifiers(Qt::KeypadModifier);
}

void MainWindowTest::exitButtonClosesTheWindow()
{
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    if (key == 0) {
        QTest::mouseClick(m_form->Button3, Qt::LeftButton);
    } else {
        m_form->Button3->setFocus();
        QTest::keyClick(m_form->Button3, Qt::Key(key), modifiers);
    }
    // The form object outlives its closing, as m_form still owns it, so its visibility can be
    // asked here and cleanup() destroys it.
    QVERIFY(!m_form->isVisible());
}

void MainWindowTest::enterInTheResultBoxBreaksTheLine()
{
    m_form->Memo_show->clear();
    m_form->Memo_show->setFocus();
    QTest::keyClicks(m_form->Memo_show, QStringLiteral("ab"));
    QTest::keyClick(m_form->Memo_show, Qt::Key_Return);
    QTest::keyClicks(m_form->Memo_show, QStringLiteral("c"));
    QCOMPARE(m_form->Memo_show->toPlainText(), QStringLiteral("ab\nc"));
    // Enter must stay in the box and not press a button such as Button3, which would close the
    // window.
    QVERIFY(m_form->isVisible());
}

TESSARYN_TEST_MAIN(MainWindowTest)
#include "tst_main_window.moc"
