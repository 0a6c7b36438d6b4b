// Draws the program's pictures and writes them into the resources folder given as the
// one argument: banner.jpg, icons/tessaryn.png and the skin's arrows.

#include "JpegEncoder.h"
#include "Pictures.h"
#include "WebLinks.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>

#include <cstdio>

namespace {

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

int main(int argc, char *argv[])
{
    QGuiApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s RESOURCES_DIR\n", argv[0]);
        return 2;
    }
    const QDir resources(QString::fromLocal8Bit(argv[1]));

    bool ok = writeFile(resources.filePath(QStringLiteral("banner.jpg")),
                        EncodeJpeg(DrawBanner(links::MakerHost), 92));
    ok = savePng(resources.filePath(QStringLiteral("icons/tessaryn.png")), DrawIcon()) && ok;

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
        ok = savePng(base + QStringLiteral(".png"), DrawArrow(arrow.direction, 1)) && ok;
        ok = savePng(base + QStringLiteral("@2x.png"), DrawArrow(arrow.direction, 2)) && ok;
    }
    return ok ? 0 : 1;
}
