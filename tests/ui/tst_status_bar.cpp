// The window's status bar speaks in the system's voice: its panels take the system's
// tooltip face and the button-text colour, not the window's Song face or text colour.
// Characters the tooltip face lacks fall back to the window's face.

#include "TestApplication.h"
#include "Unit1.h"

#include <QFontInfo>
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
    const QList<QLabel *> panels = form.StatusBar1->findChildren<QLabel *>();
    QCOMPARE(panels.size(), form.StatusBar1->Panels().size());
    for (const QLabel *panel : panels) {
        const QFont font = panel->font();
        QCOMPARE(QFontInfo(font).family(), QStringLiteral("DejaVu Serif"));
        QCOMPARE(font.pointSize(), 11);
        QCOMPARE(font.families().value(1), form.font().family());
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

TESSARYN_TEST_MAIN(StatusBarTest)
#include "tst_status_bar.moc"
