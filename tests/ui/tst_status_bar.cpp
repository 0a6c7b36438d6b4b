// The window's status bar speaks in the system's voice: its panels take the system's
// tooltip face and the button-text colour (the skin's on the skinned bar, the system's on a
// plain one), not the window's Song face or text colour. Characters the tooltip face lacks
// fall back to the window's face, and a panel too narrow for its text ends it in an ellipsis.

#include "StatusPanel.h"
#include "TestApplication.h"
#include "Unit1.h"

#include <QFontInfo>
#include <QGlyphRun>
#include <QImage>
#include <QLabel>
#include <QRawFont>
#include <QTextLayout>
#include <QToolTip>
#include <QtTest>

#include <memory>

class StatusBarTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void panelsUseTheTooltipFaceAndButtonTextColour();
    void mixedTextIsDrawnInBothFaces();
    void narrowPanelElidesItsText();

private:
    // Checks every panel against the system's tooltip face and the button-text colour `text`.
    void verifyPanels(const TForm1 &form, const QColor &text);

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

void StatusBarTest::verifyPanels(const TForm1 &form, const QColor &text)
{
    const QList<StatusPanel *> panels = form.StatusBar1->findChildren<StatusPanel *>();
    QCOMPARE(panels.size(), form.StatusBar1->Panels().size());
    for (const StatusPanel *panel : panels) {
        const QFont font = panel->font();
        QCOMPARE(QFontInfo(font).family(), QStringLiteral("DejaVu Serif"));
        QCOMPARE(font.pointSize(), 11);
        QCOMPARE(font.families().value(1), form.font().family());
        QCOMPARE(panel->palette().color(QPalette::WindowText), text);
    }
}

void StatusBarTest::panelsUseTheTooltipFaceAndButtonTextColour()
{
    TForm1 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QVERIFY(QFontInfo(form.font()).family() != QStringLiteral("DejaVu Serif"));
    QVERIFY(form.palette().color(QPalette::WindowText) != QColor(0x20, 0x40, 0x60));
    // The skinned bar is shaded paper whatever the desktop's colours: its panels take the
    // skin's button text, as the window's buttons do, which the system's may not read on.
    const QColor skinnedText = form.Button2->palette().color(QPalette::ButtonText);
    QVERIFY(skinnedText != QColor(0x20, 0x40, 0x60));
    verifyPanels(form, skinnedText);
    form.SkinData1->setActive(false);
    verifyPanels(form, QColor(0x20, 0x40, 0x60));
    QCOMPARE(TestApplication::instance().takeErrors(), QStringList());
}

void StatusBarTest::mixedTextIsDrawnInBothFaces()
{
    TForm1 form;
    const auto *panel = form.StatusBar1->findChild<StatusPanel *>(QStringLiteral("Panel0"));
    QVERIFY(panel);
    const QString text = panel->text();
    QVERIFY(text.contains(u'网') && text.contains(u'v'));

    // No glyph is the face's "missing" box, and the Han characters come from the window's face.
    QTextLayout layout(text, panel->font());
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    QStringList faces;
    for (const QGlyphRun &run : layout.glyphRuns()) {
        faces.append(run.rawFont().familyName());
        QVERIFY2(!run.glyphIndexes().contains(0), qPrintable(run.rawFont().familyName()));
    }
    QVERIFY2(faces.contains(QStringLiteral("DejaVu Serif")), qPrintable(faces.join(u',')));
    QVERIFY2(faces.contains(QFontInfo(form.font()).family()), qPrintable(faces.join(u',')));
}

void StatusBarTest::narrowPanelElidesItsText()
{
    StatusPanel panel(QStringLiteral("Velloria网 值得关注 velloria.example"), nullptr);
    panel.setFont(QFont(QStringLiteral("DejaVu Sans"), 9));
    QVERIFY(panel.minimumSizeHint().width() < panel.sizeHint().width());

    const QSize narrow(panel.sizeHint().width() / 2, panel.sizeHint().height());
    const QString elided =
        panel.fontMetrics().elidedText(panel.text(), Qt::ElideRight, narrow.width());
    QVERIFY(elided.endsWith(u'…'));
    QLabel label(elided);
    label.setFont(panel.font());
    panel.resize(narrow);
    label.resize(narrow);
    QImage drawn(narrow, QImage::Format_RGB32);
    QImage expected(narrow, QImage::Format_RGB32);
    panel.render(&drawn);
    label.render(&expected);
    QCOMPARE(drawn, expected);
}

TESSARYN_TEST_MAIN(StatusBarTest)
#include "tst_status_bar.moc"
