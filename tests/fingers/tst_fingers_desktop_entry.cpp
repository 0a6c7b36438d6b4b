// The recognition window's desktop entry offers it in a file manager's "Open with" for just
// the pictures it reads: every kind of picture the file dialog shows is one of the entry's
// MIME types, and every type the entry lists is one the dialog shows.

#include "PictureFilter.h"

#include <QFile>
#include <QMimeDatabase>
#include <QRegularExpression>
#include <QTest>

#include <algorithm>

using namespace fingers;

namespace {

QStringList entryMimeTypes()
{
    QFile entry(QStringLiteral(FINGERS_DESKTOP_ENTRY));
    if (!entry.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    while (!entry.atEnd()) {
        const QString line = QString::fromUtf8(entry.readLine()).trimmed();
        if (line.startsWith(QStringLiteral("MimeType=")))
            return line.mid(9).split(u';', Qt::SkipEmptyParts);
    }
    return {};
}

// The name patterns of the dialog's picture filter, e.g. "*.jpg".
QStringList filterPatterns()
{
    const QRegularExpression pictures(QStringLiteral("^[^(]*\\(([^)]*)\\)"));
    const QRegularExpressionMatch match = pictures.match(pictureFilter());
    return match.hasMatch() ? match.captured(1).split(u' ', Qt::SkipEmptyParts) : QStringList();
}

} // namespace

class FingersDesktopEntryTest : public QObject {
    Q_OBJECT

private slots:
    void listsEveryPictureTheDialogShows()
    {
        const QStringList listed = entryMimeTypes();
        QVERIFY2(!listed.isEmpty(), FINGERS_DESKTOP_ENTRY " has no MimeType=");
        const QMimeDatabase mimes;
        const QStringList patterns = filterPatterns();
        QVERIFY(!patterns.isEmpty());
        QStringList missing;
        for (const QString &pattern : patterns) {
            const QMimeType type = mimes.mimeTypeForFile(QStringLiteral("photo") + pattern.mid(1),
                                                         QMimeDatabase::MatchExtension);
            if (std::none_of(listed.begin(), listed.end(),
                             [&](const QString &name) { return type.inherits(name); }))
                missing << pattern + QStringLiteral(" (") + type.name() + QStringLiteral(")");
        }
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QStringLiteral(", "))));
    }

    void listsNothingTheDialogHides()
    {
        const QMimeDatabase mimes;
        const QStringList patterns = filterPatterns();
        for (const QString &name : entryMimeTypes()) {
            const QMimeType type = mimes.mimeTypeForName(name);
            QVERIFY2(type.isValid(), qPrintable(name + QStringLiteral(" is no known MIME type")));
            const QStringList globs = type.globPatterns();
            const bool shown = std::any_of(globs.begin(), globs.end(), [&](const QString &glob) {
                return patterns.contains(glob, Qt::CaseInsensitive);
            });
            QVERIFY2(shown,
                     qPrintable(name + QStringLiteral(" has none of its names in the filter")));
        }
    }
};

QTEST_GUILESS_MAIN(FingersDesktopEntryTest)
#include "tst_fingers_desktop_entry.moc"
