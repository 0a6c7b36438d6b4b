// The update button and the two link labels hand their address, with the version text
// read at the click, to the desktop: once per click, as one argument, never via a shell.
// A screen reader's action on them does what a click does.

#include "TestApplication.h"
#include "Unit1.h"
#include "WebLinks.h"

#include <QAccessible>
#include <QDesktopServices>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>

#include <memory>

class LinksTest : public QObject {
    Q_OBJECT

public slots:
    // Qt calls this by its name, so it must stay a slot taking a QUrl. Encoding and then decoding
    // gives back the text as typed, with %20 a space again.
    void record(const QUrl &url) { m_opened.append(QUrl::fromPercentEncoding(url.toEncoded())); }

private slots:
    void init();
    void cleanup();

    void clickOpensItsAddress_data();
    void clickOpensItsAddress();
    void readerActionOpensItsAddress_data() { clickOpensItsAddress_data(); }
    void readerActionOpensItsAddress();
    void versionTextIsReadAtTheClickAndPassedUnchanged();
    void standInXdgOpenGetsTheAddressAsOneArgument();

private:
    QWidget *control(const QString &name) const;

    std::unique_ptr<TForm1> m_form;
    QStringList m_opened;
};

void LinksTest::init()
{
    m_form = std::make_unique<TForm1>();
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
    QDesktopServices::setUrlHandler(QStringLiteral("http"), this, "record");
    // One test object serves all tests and rows, so addresses from the previous one would still be
    // listed.
    m_opened.clear();
}

void LinksTest::cleanup()
{
    QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
    // The form goes before the errors are read, so any reported while it is destroyed count too.
    m_form.reset();
    QCOMPARE(TestApplication::instance().takeErrors(), QStringList());
}

QWidget *LinksTest::control(const QString &name) const
{
    return m_form->findChild<QWidget *>(name);
}

void LinksTest::clickOpensItsAddress_data()
{
    QTest::addColumn<QString>("controlName");
    QTest::addColumn<QString>("address");
    QTest::newRow("更新") << "Button2"
                          << "http://velloria.example/?qq=Pavrel1.2.20130224";
    QTest::newRow("Tessaryn在线版") << "Label5"
                                    << "http://velloria.example/Data/Pavrel/?qq=Pavrel1.2.20130224";
    QTest::newRow("Dorvane算命网") << "Label6"
                                   << "http://dorvane.example/?qq=Pavrel1.2.20130224";
}

void LinksTest::clickOpensItsAddress()
{
    QFETCH(QString, controlName);
    QFETCH(QString, address);
    QTest::mouseClick(control(controlName), Qt::LeftButton);
    // Comparing the full list also fails a click that opens its address twice.
    QCOMPARE(m_opened, QStringList{address});
}

void LinksTest::readerActionOpensItsAddress()
{
    QFETCH(QString, controlName);
    QFETCH(QString, address);
    QAccessibleInterface *face = QAccessible::queryAccessibleInterface(control(controlName));
    face->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    // Retries, because an accessible press may take effect only once the event loop runs.
    QTRY_COMPARE(m_opened, QStringList{address});
}

void LinksTest::versionTextIsReadAtTheClickAndPassedUnchanged()
{
    const QString version = QStringLiteral("2.0 beta; rm -rf ~ $(id) `x` 'q' \"d\" &|>");
    m_form->Edit_Softver->setText(version);
    QTest::mouseClick(m_form->Button2, Qt::LeftButton);
    QTest::mouseClick(m_form->Label5, Qt::LeftButton);
    QCOMPARE(m_opened, QStringList({links::webAddress(links::WebPage::Update, version),
                                    links::webAddress(links::WebPage::OnlineEdition, version)}));
    // Checked against literal text as well, since the expected list above comes from webAddress
    // itself.
    QVERIFY(m_opened.first().endsWith(QStringLiteral("?qq=Pavrel") + version));
}

// The desktop's own route: Qt starts the first xdg-open on PATH, detached, once per click.
void LinksTest::standInXdgOpenGetsTheAddressAsOneArgument()
{
    QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
    QTemporaryDir bin;
    QVERIFY(bin.isValid());
    const QString log = bin.filePath(QStringLiteral("calls"));
    QFile script(bin.filePath(QStringLiteral("xdg-open")));
    QVERIFY(script.open(QIODevice::WriteOnly));
    script.write("#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" >> '" + QFile::encodeName(log) + "'\n");
    // Closing flushes the script; Linux will not execute a file still open for writing.
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("PATH", QFile::encodeName(bin.path()) + ':' + qgetenv("PATH"));
    qunsetenv("BROWSER");
    qunsetenv("DEFAULT_BROWSER");

    const QString version = QStringLiteral("1.2 x;$(id)");
    m_form->Edit_Softver->setText(version);
    QTest::mouseClick(m_form->Button2, Qt::LeftButton);
    QTest::mouseClick(m_form->Button2, Qt::LeftButton);

    // Gives an empty list until the script has created its log, which keeps the wait below going.
    auto calls = [&] {
        QFile file(log);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()).split(u'\n')
                                              : QStringList();
    };
    // Each call logs its argument count and its one argument: two calls make four lines, and the
    // split adds an empty piece after the last newline.
    QTRY_COMPARE_WITH_TIMEOUT(calls().size(), 5, 10000);
    const QString address = links::webAddress(links::WebPage::Update, version);
    const QStringList lines = calls();
    for (int call = 0; call < 2; ++call) {
        QCOMPARE(lines.at(call * 2), QStringLiteral("1"));
        QCOMPARE(QUrl::fromPercentEncoding(lines.at(call * 2 + 1).toUtf8()), address);
    }
}

TESSARYN_TEST_MAIN(LinksTest)
#include "tst_web_links.moc"
