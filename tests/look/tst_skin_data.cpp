// The skin component: which controls wear the skin (kind, SkinControls, DisableTag,
// Skin3rd), that the window's texts read on the skin's paper under a dark desktop theme too,
// that switching it off gives back exactly the plain look, and that a skin that cannot be
// loaded is reported rather than fatal.

#include "DarkDesktop.h"
#include "StatusPanel.h"
#include "TButton.h"
#include "TComboBox.h"
#include "TLabel.h"
#include "TMemo.h"
#include "TSkinData.h"
#include "TestApplication.h"
#include "Unit1.h"

#include <QAbstractItemView>
#include <QContextMenuEvent>
#include <QFrame>
#include <QScopeGuard>
#include <QScrollBar>
#include <QtTest>

#include <memory>

// Control classes of other component sets, known only through Skin3rd.
class TFancyPanel : public QFrame {
    Q_OBJECT
public:
    using QFrame::QFrame;
};

// Has its own class name in the meta-object system but no Skin3rd entry in the fixture, so only
// its TButton base can tell the skin what kind of control it is.
class TFancyButton : public TButton {
    Q_OBJECT
public:
    using TButton::TButton;
};

namespace {

// An unskinned widget has no such property or an empty one. Either gives an empty string, which
// QCOMPARE treats as equal to QString().
QString skinOf(const QWidget *widget)
{
    return widget->property("skin").toString();
}

// The drop-down list's own behaviour: it opens as a scrolling list, not as a menu.
bool opensAsScrollingList(const QComboBox *combo)
{
    QStyleOptionComboBox option;
    option.initFrom(combo);
    return combo->style()->styleHint(QStyle::SH_ComboBox_Popup, &option, combo) == 0;
}

// A small form with one control of each case, skinned with the window's skin.
struct Fixture {
    Fixture()
    {
        // The window's own font, which its controls inherit.
        form.setFont(QFont(QStringLiteral("宋体"), 9));
        form.resize(300, 180);
        label->setGeometry(10, 90, 120, 12);
        label->setText(QStringLiteral("男左手女右手 o:为斗"));
        memo->setGeometry(10, 110, 200, 60);
        memo->setPlainText(QStringLiteral("方法如下：男左手，女右手。"));
        plainButton->setGeometry(10, 10, 80, 25);
        taggedButton->setGeometry(100, 10, 80, 25);
        taggedButton->setProperty("Tag", 99);
        combo->setGeometry(10, 50, 120, 22);
        combo->addItem(QStringLiteral("xxxxx"));
        panel->setGeometry(150, 50, 60, 40);
        derivedButton->setGeometry(220, 50, 70, 25);
        plainButton->setText(QStringLiteral("更新"));
        taggedButton->setText(QStringLiteral("退出"));
        plainButton->setObjectName(QStringLiteral("plainButton"));
        taggedButton->setObjectName(QStringLiteral("taggedButton"));
        combo->setObjectName(QStringLiteral("combo"));
        panel->setObjectName(QStringLiteral("panel"));
        derivedButton->setObjectName(QStringLiteral("derivedButton"));
        label->setObjectName(QStringLiteral("label"));
        memo->setObjectName(QStringLiteral("memo"));
        skin->setSkinStream(QStringLiteral(":/skins/good"));
        skin->setSkinControls(TSkinData::xcButton | TSkinData::xcPanel);
        skin->setDisableTag(99);
        skin->setSkin3rd({QStringLiteral("TFancyPanel=Panel")});
    }

    QList<QWidget *> controls() const
    {
        return {plainButton, taggedButton, combo, panel, derivedButton, label, memo};
    }

    // Must stay the first member: the ones below take its address as their parent while they are
    // initialised. The form owns and deletes them, so the fixture needs no destructor.
    QWidget form;
    TSkinData *skin = new TSkinData(&form);
    TButton *plainButton = new TButton(&form);
    TButton *taggedButton = new TButton(&form);
    TComboBox *combo = new TComboBox(&form);
    TFancyPanel *panel = new TFancyPanel(&form);
    TFancyButton *derivedButton = new TFancyButton(&form);
    TLabel *label = new TLabel(&form);
    TMemo *memo = new TMemo(&form);
};

} // namespace

class SkinDataTest : public QObject {
    Q_OBJECT

private slots:
    // QtTest runs this after each test function, so an error that a test provokes and does not
    // take itself makes that test fail.
    void cleanup();

    void windowIsSkinnedFromCreation();
    void contextMenuOfTheResultBoxIsSkinned();
    void textReadsOnADarkDesktop_data();
    void textReadsOnADarkDesktop();
    void skin3rdNamesOnlyKnownKinds();
    void settingsDecideWhichControlsAreSkinned();
    void activeOffRestoresThePlainLook();
    void missingSkinIsReportedAndLeavesThePlainLook();
};

void SkinDataTest::cleanup()
{
    QCOMPARE(TestApplication::instance().takeErrors(), QStringList());
}

void SkinDataTest::windowIsSkinnedFromCreation()
{
    TForm1 form;
    form.ensurePolished();
    const struct {
        const QWidget *control;
        const char *kind;
    } expected[] = {
        {&form, "mainform"},
        {form.Button2, "button"},
        {form.Button3, "button"},
        {form.ComboBox, "combobox"},
        {form.Memo_show, "memo"},
        {form.Memo_show->verticalScrollBar(), "scrollbar"},
        {form.Edit_Softver, "edit"},
        {form.PageControl1, "tab"},
        {form.GroupBox1, "groupbox"},
        {form.StatusBar1, "statusbar"},
        {form.Label1, ""},
        {form.Label5, ""},
        {form.Image1, ""},
    };
    for (const auto &control : expected)
        QCOMPARE(skinOf(control.control), QLatin1String(control.kind));

    // What Qt draws inside a control wears the control's skin.
    QVERIFY(form.Button2->style() != QApplication::style());
    QCOMPARE(form.PageControl1->tabBar()->style(), form.Button2->style());
    QCOMPARE(form.ComboBox->view()->style(), form.Button2->style());
    QCOMPARE(form.Label1->style(), QApplication::style());
}

void SkinDataTest::contextMenuOfTheResultBoxIsSkinned()
{
    TForm1 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));

    // The menu is made by the right click, long after the form was skinned.
    QWidget *viewport = form.Memo_show->viewport();
    QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(20, 20),
                            viewport->mapToGlobal(QPoint(20, 20)));
    // sendEvent() returns only after the handler has, so the test gets past this line only if the
    // menu pops up without running an event loop of its own.
    QApplication::sendEvent(viewport, &click);
    QTRY_VERIFY(QApplication::activePopupWidget());
    QWidget *menu = QApplication::activePopupWidget();
    QCOMPARE(skinOf(menu), QStringLiteral("popupmenu"));
    // A popup left open would remain the application's active popup and keep taking input.
    menu->close();
}

void SkinDataTest::textReadsOnADarkDesktop_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<int>("page");
    QTest::newRow("prompt") << "Label1" << 0;
    QTest::newRow("Ver: on the banner") << "Label2" << 0;
    QTest::newRow("online edition link") << "Label5" << 0;
    QTest::newRow("status bar panel") << "Panel0" << 0;
    QTest::newRow("about: title") << "Label3" << 1;
    QTest::newRow("about: motto") << "Label4" << 1;
}

// The skin draws its own paper under the window's texts whatever the desktop's colours, so
// the texts take the skin's ink rather than a dark theme's light window text.
void SkinDataTest::textReadsOnADarkDesktop()
{
    QFETCH(QString, control);
    QFETCH(int, page);
    const QPalette desktop = QApplication::palette();
    QApplication::setPalette(darkDesktopPalette());
    const auto restore = qScopeGuard([&] { QApplication::setPalette(desktop); });

    TForm1 form;
    form.PageControl1->setCurrentIndex(page);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    const auto *widget = form.findChild<QWidget *>(control);
    QVERIFY(widget);
    const QImage drawn = form.grab(QRect(widget->mapTo(&form, QPoint()), widget->size())).toImage();
    const double contrast = textContrast(drawn);
    QVERIFY2(contrast >= 4.5, qPrintable(QString::number(contrast)));
}

void SkinDataTest::skin3rdNamesOnlyKnownKinds()
{
    TForm1 form;
    const QStringList entries = form.SkinData1->Skin3rd();
    QVERIFY(!entries.isEmpty());
    for (const QString &entry : entries) {
        const QStringList parts = entry.split(u'=');
        // An entry without "=" splits into one part and an entry with two of them into three, so
        // both fail here. An empty kind still passes and is left to the next check.
        QVERIFY2(parts.size() == 2 && !parts.first().isEmpty(), qPrintable(entry));
        // Entries may write the kind as "Panel" while the lookup is made with "panel", hence the
        // lower case.
        QVERIFY2(TSkinData::ControlOfKind(parts.last().toLower()), qPrintable(entry));
    }
}

void SkinDataTest::settingsDecideWhichControlsAreSkinned()
{
    Fixture fixture;
    fixture.skin->setActive(true);
    fixture.form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&fixture.form));

    QCOMPARE(skinOf(fixture.plainButton), QStringLiteral("button"));
    QCOMPARE(skinOf(fixture.taggedButton), QString());        // DisableTag
    QCOMPARE(skinOf(fixture.combo), QString());               // xcCombo is not in SkinControls
    QCOMPARE(skinOf(fixture.panel), QStringLiteral("panel")); // through Skin3rd
    QCOMPARE(skinOf(fixture.derivedButton), QStringLiteral("button")); // through its base

    // Changing a setting afterwards takes effect at once.
    QStyle *ownComboStyle = fixture.combo->style();
    fixture.skin->setSkinControls(TSkinData::xcCombo);
    QCOMPARE(skinOf(fixture.plainButton), QString());
    QCOMPARE(fixture.plainButton->style(), QApplication::style());
    QCOMPARE(skinOf(fixture.combo), QStringLiteral("combobox"));
    QVERIFY(fixture.combo->style() != ownComboStyle);
    QVERIFY(opensAsScrollingList(fixture.combo));
    fixture.skin->setDisableTag(0);
    QCOMPARE(skinOf(fixture.combo), QStringLiteral("combobox"));
    fixture.skin->setSkinControls(TSkinData::xcButton);
    QCOMPARE(skinOf(fixture.taggedButton), QStringLiteral("button"));
    QCOMPARE(fixture.combo->style(), ownComboStyle);
    QVERIFY(opensAsScrollingList(fixture.combo));
}

void SkinDataTest::activeOffRestoresThePlainLook()
{
    // The unskinned controls must look exactly as they do with no skin at all, even though
    // the form around them is skinned.
    Fixture fixture;
    fixture.form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&fixture.form));
    QMap<QString, QImage> plain;
    // These pictures have to be taken before the skin is first switched on, as they are the
    // reference for the comparisons below.
    for (QWidget *control : fixture.controls())
        plain[control->objectName()] = control->grab().toImage();
    const QImage plainForm = fixture.form.grab().toImage();

    fixture.skin->setActive(true);
    // Shows that the skin does change what is drawn. Without this, the equal pictures below would
    // also pass with a skin that does nothing.
    QVERIFY(fixture.plainButton->grab().toImage() != plain[QStringLiteral("plainButton")]);
    for (QWidget *control : QList<QWidget *>{fixture.taggedButton, fixture.combo, fixture.memo})
        QCOMPARE(control->grab().toImage(), plain[control->objectName()]);
    const QImage skinnedForm = fixture.form.grab().toImage();
    QVERIFY(skinnedForm != plainForm);

    fixture.skin->setActive(false);
    QCOMPARE(fixture.form.grab().toImage(), plainForm);
    // A second switch-on must give the same picture as the first, so nothing may be lost or pile
    // up over an off and on cycle.
    fixture.skin->setActive(true);
    QCOMPARE(fixture.form.grab().toImage(), skinnedForm);
}

void SkinDataTest::missingSkinIsReportedAndLeavesThePlainLook()
{
    Fixture fixture;
    fixture.skin->setSkinStream(QStringLiteral(":/skins/none"));
    fixture.skin->setActive(true);
    fixture.form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&fixture.form));

    const QStringList errors = TestApplication::instance().takeErrors();
    QCOMPARE(errors.size(), 1);
    QVERIFY2(errors.first().contains(QStringLiteral(":/skins/none")), qPrintable(errors.first()));
    QCOMPARE(skinOf(fixture.plainButton), QString());
    QCOMPARE(fixture.plainButton->style(), QApplication::style());
}

TESSARYN_TEST_MAIN(SkinDataTest)
#include "tst_skin_data.moc"
