// The window as a screen reader sees it: every control it reads has a name and the role
// of what it is, the code list is labelled by its prompt, the two link labels are links
// that keep out of the Tab order, and the version field is read-only, not editable.

#include "TestApplication.h"
#include "Unit1.h"

#include <QAccessible>
#include <QtTest>

#include <memory>

namespace {

// Gives null for a null object or one without an accessible interface, so a test can check the
// result before using it. Qt caches and owns the interface: callers must not delete it, and asking
// again for the same object gives the same pointer.
QAccessibleInterface *accessible(QObject *object)
{
    return QAccessible::queryAccessibleInterface(object);
}

} // namespace

class AccessibleWindowTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void controlsHaveNamesAndRoles_data();
    void controlsHaveNamesAndRoles();
    void promptLabelsTheCodeList();
    void linksHaveAnActionAndNoTabStop();
    void versionFieldIsReadOnlyText();

private:
    std::unique_ptr<TForm1> m_form;
};

// Runs before each test function and each data row, so a selection or state left by one cannot
// reach the next.
void AccessibleWindowTest::init()
{
    m_form = std::make_unique<TForm1>();
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
}

void AccessibleWindowTest::cleanup()
{
    // The form goes first, so that errors reported while it is being destroyed are still counted.
    // Taking the errors also empties the record for the next test.
    m_form.reset();
    QCOMPARE(TestApplication::instance().takeErrors(), QStringList());
}

void AccessibleWindowTest::controlsHaveNamesAndRoles_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QAccessible::Role>("role");
    QTest::addColumn<QString>("name");
    QTest::newRow("window") << "Form1" << QAccessible::Window << "Tessaryn查询";
    QTest::newRow("banner") << "Image1" << QAccessible::Graphic << "Tessaryn查询";
    QTest::newRow("result box") << "Memo_show" << QAccessible::EditableText << "测算结果";
    // The role is the same as the result box's; what sets this field apart is its read-only state,
    // checked in versionFieldIsReadOnlyText.
    QTest::newRow("version field") << "Edit_Softver" << QAccessible::EditableText << "版本号";
    QTest::newRow("prompt") << "Label1" << QAccessible::StaticText
                            << "男左手女右手 o:为斗 X:为簸箕：";
    QTest::newRow("online edition") << "Label5" << QAccessible::Link << "Tessaryn在线版";
    QTest::newRow("partner site") << "Label6" << QAccessible::Link << "Dorvane算命网";
    QTest::newRow("update") << "Button2" << QAccessible::Button << "更新";
}

void AccessibleWindowTest::controlsHaveNamesAndRoles()
{
    QFETCH(QString, control);
    QFETCH(QAccessible::Role, role);
    QFETCH(QString, name);
    // findChild searches only below the form, so the form's own name has to be matched separately.
    // An unknown name gives null, which ends in a failed check below rather than a crash.
    QObject *object =
        control == m_form->objectName() ? m_form.get() : m_form->findChild<QObject *>(control);
    QAccessibleInterface *face = accessible(object);
    QVERIFY(face);
    QCOMPARE(face->role(), role);
    QCOMPARE(face->text(QAccessible::Name), name);
}

void AccessibleWindowTest::promptLabelsTheCodeList()
{
    QAccessibleInterface *prompt = accessible(m_form->Label1);
    QAccessibleInterface *list = accessible(m_form->ComboBox);
    using Relations = QList<QPair<QAccessibleInterface *, QAccessible::Relation>>;
    // The relation describes the object returned, not the one asked: the prompt reports the list
    // as labelled, and the list reports the prompt as its label. Whole lists are compared, so an
    // extra relation fails too.
    QCOMPARE(prompt->relations(QAccessible::Labelled), (Relations{{list, QAccessible::Labelled}}));
    QCOMPARE(list->relations(QAccessible::Label), (Relations{{prompt, QAccessible::Label}}));
}

void AccessibleWindowTest::linksHaveAnActionAndNoTabStop()
{
    for (TLabel *link : {m_form->Label5, m_form->Label6}) {
        QAccessibleInterface *face = accessible(link);
        QVERIFY(face->state().linked);
        QVERIFY(!face->state().focusable);
        QCOMPARE(link->focusPolicy(), Qt::NoFocus);
        // An exact match: pressing must be the one action offered.
        QCOMPARE(face->actionInterface()->actionNames(),
                 QStringList{QAccessibleActionInterface::pressAction()});
    }
    // A label with no click handler is plain text with nothing to do.
    QAccessibleInterface *prompt = accessible(m_form->Label1);
    QVERIFY(!prompt->state().linked);
    QVERIFY(!prompt->actionInterface()->actionNames().contains(
        QAccessibleActionInterface::pressAction()));
}

void AccessibleWindowTest::versionFieldIsReadOnlyText()
{
    QAccessibleInterface *face = accessible(m_form->Edit_Softver);
    QVERIFY(face->state().readOnly);
    QVERIFY(!face->state().editable);
    QCOMPARE(face->text(QAccessible::Value), QStringLiteral("1.2.20130224"));
    QAccessibleTextInterface *text = face->textInterface();
    QVERIFY(text);
    // "1.2.20130224" is 4 characters up to the second dot plus 8 digits. End offsets are
    // exclusive, so 0 to 3 reads "1.2" and 4 to 12 selects the digits.
    QCOMPARE(text->characterCount(), 12);
    QCOMPARE(text->text(0, 3), QStringLiteral("1.2"));
    text->setSelection(0, 4, 12);
    // No valid offset is -1, so a call that left these untouched would fail the comparison.
    int start = -1, end = -1;
    text->selection(0, &start, &end);
    QCOMPARE(std::pair(start, end), std::pair(4, 12));
    QCOMPARE(m_form->Edit_Softver->selectedText(), QStringLiteral("20130224"));
    // The characters' boxes follow one another along the field.
    const QRect first = text->characterRect(0);
    const QRect second = text->characterRect(1);
    QVERIFY(first.isValid() && second.isValid());
    // QRect::right() is the last pixel inside the box: one 7 wide starting at 10 ends at 16, and
    // its neighbour starts at 17.
    QCOMPARE(second.left(), first.right() + 1);
    QCOMPARE(text->offsetAtPoint(second.center()), 1);
}

// The macro builds a TestApplication before the test object, which the cast behind
// TestApplication::instance() in cleanup relies on.
TESSARYN_TEST_MAIN(AccessibleWindowTest)
#include "tst_accessible_window.moc"
