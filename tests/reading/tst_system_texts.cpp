// Texts that come from the system, in a Chinese locale whose character set is GB18030 and
// in one whose character set is UTF-8: the error of a missing reading file names the
// working directory and gives the system's reason, and both read the same in either.
// The locales come from a private LOCPATH (TESSARYN_LOCPATH).

#include "SysUtils.h"
#include "TextFile.h"

#include <QTemporaryDir>
#include <QtTest>

#include <clocale>
#include <sys/stat.h>
#include <unistd.h>

class SystemTextsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void missingFileErrorReadsTheSameInEitherCharset();

private:
    // The error of loading a missing file in a folder named 指纹 under `locale`.
    QString missingFileError(const char *locale, const QByteArray &folderName);

    QTemporaryDir m_root;
    QByteArray m_previousDirectory;
    // The folders made, by their bytes: Qt, which takes file names for UTF-8, cannot remove
    // the GB18030 one with the rest of m_root.
    QList<QByteArray> m_folders;
};

void SystemTextsTest::initTestCase()
{
    const QByteArray locales = qgetenv("TESSARYN_LOCPATH");
    if (locales.isEmpty())
        QSKIP("TESSARYN_LOCPATH names no folder of made locales");
    QVERIFY(m_root.isValid());
    qputenv("LOCPATH", locales);
    // A language list would choose the messages over the locale.
    qunsetenv("LANGUAGE");
    m_previousDirectory = QFile::encodeName(QDir::currentPath());
}

void SystemTextsTest::cleanupTestCase()
{
    if (m_previousDirectory.isEmpty())
        return; // skipped before anything was changed
    std::setlocale(LC_ALL, "C.UTF-8");
    QVERIFY(::chdir(m_previousDirectory.constData()) == 0);
    for (const QByteArray &folder : std::as_const(m_folders))
        QVERIFY(::rmdir(folder.constData()) == 0);
}

QString SystemTextsTest::missingFileError(const char *locale, const QByteArray &folderName)
{
    if (!std::setlocale(LC_ALL, locale))
        return QStringLiteral("no locale %1").arg(QLatin1String(locale));
    const QByteArray folder = QFile::encodeName(m_root.path()) + '/' + folderName;
    if (::mkdir(folder.constData(), 0700) != 0)
        return QStringLiteral("no folder");
    m_folders << folder;
    if (::chdir(folder.constData()) != 0)
        return QStringLiteral("no folder");
    try {
        loadTextFile(QStringLiteral("oxoxo.txt"));
    } catch (const EFOpenError &error) {
        return error.Message;
    }
    return QStringLiteral("no error");
}

void SystemTextsTest::missingFileErrorReadsTheSameInEitherCharset()
{
    const QString inUtf8 = missingFileError("zh_CN.UTF-8", "utf8-\xE6\x8C\x87\xE7\xBA\xB9");
    const QString inGb18030 = missingFileError("zh_CN.GB18030", "gb18030-\xD6\xB8\xCE\xC6");

    const QString expectedPath = m_root.path() + QStringLiteral("/%1-指纹/oxoxo.txt");
    QVERIFY2(inUtf8.contains(expectedPath.arg(QLatin1String("utf8"))), qPrintable(inUtf8));
    QVERIFY2(inGb18030.contains(expectedPath.arg(QLatin1String("gb18030"))), qPrintable(inGb18030));

    const QString reason = inUtf8.section(QStringLiteral("”："), 1);
    QCOMPARE(inGb18030.section(QStringLiteral("”："), 1), reason);
    // The system's own Chinese message, not the C locale's English one.
    QVERIFY2(reason.contains(QStringLiteral("文件")), qPrintable(reason));
}

QTEST_GUILESS_MAIN(SystemTextsTest)
#include "tst_system_texts.moc"
