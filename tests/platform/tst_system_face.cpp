// The application font is renamed at start-up from the system's generic family to the face
// fontconfig matches it to. The renamed font must draw in the very face Qt itself resolves
// the generic name to, with the system's size and style.

#include "SystemFace.h"

#include <QApplication>
#include <QFontInfo>
#include <QtTest>

class SystemFaceTest : public QObject {
    Q_OBJECT

private slots:
    void renamedFontDrawsInTheFaceQtWouldUse_data();
    void renamedFontDrawsInTheFaceQtWouldUse();
};

void SystemFaceTest::renamedFontDrawsInTheFaceQtWouldUse_data()
{
    QTest::addColumn<QString>("family");
    QTest::newRow("generic sans") << QStringLiteral("Sans Serif");
    QTest::newRow("generic serif") << QStringLiteral("Serif");
    QTest::newRow("generic monospace") << QStringLiteral("Monospace");
    QTest::newRow("an installed face") << QStringLiteral("DejaVu Sans Mono");
    QTest::newRow("a face that is not installed") << QStringLiteral("No Such Face");
}

void SystemFaceTest::renamedFontDrawsInTheFaceQtWouldUse()
{
    QFETCH(QString, family);
    QFont system(family);
    system.setPointSizeF(10.5);
    system.setItalic(true);
    const QString drawnIn = QFontInfo(system).family();
    QApplication::setFont(system);

    systemface::install();

    const QFont renamed = QApplication::font();
    QCOMPARE(renamed.families(), QStringList{drawnIn});
    QCOMPARE(QFontInfo(renamed).family(), drawnIn);
    QCOMPARE(renamed.pointSizeF(), 10.5);
    QVERIFY(renamed.italic());
}

QTEST_MAIN(SystemFaceTest)
#include "tst_system_face.moc"
