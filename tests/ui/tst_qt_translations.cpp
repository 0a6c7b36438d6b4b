// Qt's own texts follow the user's language: the error box's button and the result box's
// context menu read Chinese under Chinese locales and stay English under C and English.

#include "QtTranslations.h"
#include "TMemo.h"
#include "TestApplication.h"

#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QtTest>

#include <memory>

class QtTranslationsTest : public QObject {
    Q_OBJECT

private slots:
    void qtTextsFollowTheLocale_data();
    void qtTextsFollowTheLocale();
};

void QtTranslationsTest::qtTextsFollowTheLocale_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("ok");
    QTest::addColumn<QString>("undo");
    QTest::addColumn<QString>("selectAll");
    // The C and English rows expect Qt's built-in source texts, where the ampersand marks the
    // mnemonic letter.
    QTest::newRow("C") << "C"
                       << "OK"
                       << "&Undo"
                       << "Select All";
    QTest::newRow("English") << "en_US"
                             << "OK"
                             << "&Undo"
                             << "Select All";
    QTest::newRow("simplified Chinese") << "zh_CN"
                                        << "确定"
                                        << "撤消"
                                        << "全选";
    QTest::newRow("traditional Chinese") << "zh_TW"
                                         << "確定"
                                         << "復原"
                                         << "全部選擇";
}

void QtTranslationsTest::qtTextsFollowTheLocale()
{
    QFETCH(QString, locale);
    QFETCH(QString, ok);
    QFETCH(QString, undo);
    QFETCH(QString, selectAll);

    // The translator must be in place before the box and the menu are made, as their texts are
    // looked up on creation. It must also live to the end of the row: a QTranslator takes itself
    // out of the application when destroyed, so the next row does not inherit it.
    const std::unique_ptr<QTranslator> translation = installQtTranslations(QLocale(locale));

    // The box is never shown; its button has its text as soon as it is constructed.
    QMessageBox box(QMessageBox::Critical, QString(), QString(), QMessageBox::Ok);
    QCOMPARE(box.button(QMessageBox::Ok)->text(), ok);

    TMemo memo;
    // The caller owns the menu that createStandardContextMenu() returns.
    const std::unique_ptr<QMenu> menu(memo.createStandardContextMenu());
    QStringList items;
    for (const QAction *action : menu->actions())
        items.append(action->text());
    // Only the start is compared, since an entry's text may go on with a tab and its shortcut, as
    // in "&Undo", tab, "Ctrl+Z". Undo must come first and Select All last.
    QVERIFY2(items.first().startsWith(undo), qPrintable(items.join(u'|')));
    QVERIFY2(items.last().startsWith(selectAll), qPrintable(items.join(u'|')));
}

TESSARYN_TEST_MAIN(QtTranslationsTest)
#include "tst_qt_translations.moc"
