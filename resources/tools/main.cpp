// Draws the program's pictures: into the resources folder, banner.jpg and banner@2x.jpg,
// the 32 × 32 window icon icons/tessaryn.png and the skin's arrows; into the desktop's
// hicolor icon folder, the icon at the other sizes desktops look for; into the recognition
// window's hicolor folder, its icon as PNG.

#include "FingersIcon.h"
#include "JpegEncoder.h"
#include "Pictures.h"
#include "WebLinks.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>

#include <cstdio>

namespace {

// Reports a failure on stderr and returns false instead of ending the run. A short write counts as
// a failure too.
bool writeFile(const QString &path, const QByteArray &data)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

bool savePng(const QString &path, const QImage &image)
{
    if (!image.save(path, "PNG")) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

} // namespace

// Exits with 2 on a wrong number of arguments, with 1 if at least one picture failed, else with 0.
// A failure does not stop the pictures after it.
int main(int argc, char *argv[])
{
    // The banner draws text, and Qt's fonts need a QGuiApplication. It also takes Qt's own options
    // out of argc, so the count is checked after it.
    QGuiApplication application(argc, argv);
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s RESOURCES_DIR HICOLOR_DIR FINGERS_HICOLOR_DIR\n", argv[0]);
        return 2;
    }
    const QDir resources(QString::fromLocal8Bit(argv[1]));
    const QDir hicolor(QString::fromLocal8Bit(argv[2]));
    const QDir fingersHicolor(QString::fromLocal8Bit(argv[3]));

    bool ok = writeFile(resources.filePath(QStringLiteral("banner.jpg")),
                        encodeJpeg(drawBanner(links::MakerHost, 1), 92));
    // The new result stands before the old `ok`: the other way round, && would skip this picture
    // once an earlier one had failed.
    ok = writeFile(resources.filePath(QStringLiteral("banner@2x.jpg")),
                   encodeJpeg(drawBanner(links::MakerHost, 2), 92)) &&
         ok;
    // Nothing here creates folders under the resources folder, so "icons" and "skins/good" must
    // already exist.
    ok = savePng(resources.filePath(QStringLiteral("icons/tessaryn.png")), drawIcon(32)) && ok;
    for (const int size : {16, 22, 24, 48, 64, 128, 256}) {
        const QString folder = QStringLiteral("%1x%1/apps").arg(size);
        // mkpath makes missing parents and also succeeds when the folder is there already; the
        // icon is saved only after that. Size 48 goes to 48x48/apps/tessaryn.png.
        ok = hicolor.mkpath(folder) &&
             savePng(hicolor.filePath(folder + QStringLiteral("/tessaryn.png")), drawIcon(size)) &&
             ok;
    }

    for (const int size : {48, 64, 128, 256}) {
        const QString folder = QStringLiteral("%1x%1/apps").arg(size);
        ok = fingersHicolor.mkpath(folder) &&
             savePng(fingersHicolor.filePath(folder + QStringLiteral("/tessaryn-fingers.png")),
                     drawFingersIcon(size)) &&
             ok;
    }
    const struct {
        const char *name;
        ArrowDirection direction;
    } arrows[] = {{"up", ArrowDirection::Up},
                  {"down", ArrowDirection::Down},
                  {"left", ArrowDirection::Left},
                  {"right", ArrowDirection::Right}};
    for (const auto &arrow : arrows) {
        const QString base = resources.filePath(
            QStringLiteral("skins/good/arrow-%1").arg(QLatin1String(arrow.name)));
        ok = savePng(base + QStringLiteral(".png"), drawArrow(arrow.direction, 1)) && ok;
        ok = savePng(base + QStringLiteral("@2x.png"), drawArrow(arrow.direction, 2)) && ok;
    }
    return ok ? 0 : 1;
}
