// The window's status bar speaks in the system's voice: its panels take the system's
// tooltip face and the button-text colour, not the window's Song face or text colour.
// Characters the tooltip face lacks fall back to the window's face, drawn exactly where Qt
// would draw them if it merged the two faces itself.

#include "StatusPanel.h"
#include "TestApplication.h"
#include "Unit1.h"

#include <QFontInfo>
#include <QImage>
#include <QLabel>
#include <QToolTip>
#include <QtTest>

#include <memory>

class StatusBarTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void panelsUseTheTooltipFaceAndButtonTextColour();
    void panelDrawsWhatMergedFacesWouldDraw_data();
    void panelDrawsWhatMergedFacesWouldDraw();

private:
    // Checks every panel against the system's tooltip face and button-text colour.
    void verifyPanels(const TForm1 &form);

    QFont m_tooltipFont;
    QPalette m_palette;
};

void StatusBarTest::initTestCase()
{
    // A system face and colour that nothing else in the window uses, so that a panel
    // drawn in the window's font or text colour is told apart.
    m_tooltipFont = QToolTip::font();
    m_palette = QApplication::palette();
    QToolTip::setFont(QFont(QStringLiteral("DejaVu Serif"), 11));
    QPalette palette = m_palette;
    palette.setColor(QPalette::ButtonText, QColor(0x20, 0x40, 0x60));
    QApplication::setPalette(palette);
}

void StatusBarTest::cleanupTestCase()
{
    QToolTip::setFont(m_tooltipFont);
    QApplication::setPalette(m_palette);
}

void StatusBarTest::verifyPanels(const TForm1 &form)
{
    const QList<StatusPanel *> panels = form.StatusBar1->findChildren<StatusPanel *>();
    QCOMPARE(panels.size(), form.StatusBar1->Panels().size());
    for (const StatusPanel *panel : panels) {
        const QFont font = panel->font();
        QCOMPARE(QFontInfo(font).family(), QStringLiteral("DejaVu Serif"));
        QCOMPARE(font.pointSize(), 11);
        QCOMPARE(panel->fallbackFace().family(), form.font().family());
        QCOMPARE(panel->fallbackFace().pointSize(), 11);
        QCOMPARE(panel->palette().color(QPalette::WindowText), QColor(0x20, 0x40, 0x60));
    }
}

void StatusBarTest::panelsUseTheTooltipFaceAndButtonTextColour()
{
    TForm1 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QVERIFY(QFontInfo(form.font()).family() != QStringLiteral("DejaVu Serif"));
    QVERIFY(form.palette().color(QPalette::WindowText) != QColor(0x20, 0x40, 0x60));
    verifyPanels(form);
    QCOMPARE(TestApplication::instance().takeErrors(), QStringList());
}

void StatusBarTest::panelDrawsWhatMergedFacesWouldDraw_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("the window's panel") << QStringLiteral("Velloria网 值得关注 velloria.example");
    QTest::newRow("system face only") << QStringLiteral("velloria.example");
    QTest::newRow("fallback face only") << QStringLiteral("值得关注");
    QTest::newRow("a face change at each character") << QStringLiteral("a网b值 c");
    QTest::newRow("outside the basic plane") << QStringLiteral("x\U0001F600y");
}

void StatusBarTest::panelDrawsWhatMergedFacesWouldDraw()
{
    QFETCH(QString, text);
    const QFont system(QStringLiteral("DejaVu Sans"), 9);
    const QFont song(QStringLiteral("AR PL UMing CN"), 9);
    if (QFontInfo(song).family() != song.family())
        QSKIP("AR PL UMing CN is not installed");

    StatusPanel panel(text, nullptr);
    panel.setFaces(system, song);
    QFont merged = system;
    merged.setFamilies({system.family(), song.family()});
    QLabel label(text);
    label.setFont(merged);

    const QSize size(300, 26);
    QCOMPARE(panel.sizeHint().width(), label.sizeHint().width());
    QImage drawn(size, QImage::Format_RGB32);
    QImage expected(size, QImage::Format_RGB32);
    panel.resize(size);
    label.resize(size);
    panel.render(&drawn);
    label.render(&expected);
    QCOMPARE(drawn, expected);
}

TESSARYN_TEST_MAIN(StatusBarTest)
#include "tst_status_bar.moc"
