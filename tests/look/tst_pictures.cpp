// The pictures built into the program: the banner as libjpeg decodes it, its double-size
// drawing and which of the two the window shows (tst_pictures_2x runs this at twice the
// size), pictures that cannot be decoded (they have no double-size sibling), the icon, the
// PNG pictures as libpng decodes them, and the maker's host name that the banner, the about page,
// the status bar and the web links share.

#include "JpegDecoder.h"
#include "PngDecoder.h"
#include "TImage.h"
#include "TestApplication.h"
#include "Unit1.h"
#include "WebLinks.h"

#include <QDirIterator>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>

namespace {

QByteArray banner(const QString &name = QStringLiteral(":/banner.jpg"))
{
    QFile file(name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The components byte of the first start-of-frame marker, and whether it is baseline.
std::pair<int, bool> frameOf(const QByteArray &jpeg)
{
    for (qsizetype i = 2; i + 9 < jpeg.size(); ++i) {
        const auto marker = quint8(jpeg[i + 1]);
        if (quint8(jpeg[i]) == 0xFF && marker >= 0xC0 && marker <= 0xC2)
            return {quint8(jpeg[i + 9]), marker == 0xC0};
    }
    return {0, false};
}

} // namespace

class PicturesTest : public QObject {
    Q_OBJECT

private slots:
    void bannerIsBaselineColourJpegOfBannerSize();
    void doubleSizeBannerIsDrawnNotStretched();
    void windowShowsTheBannerDrawnForItsScreen();
    void undecodablePictureIsReportedNotFatal_data();
    void undecodablePictureIsReportedNotFatal();
    void iconIs32BitColour32x32();
    void smallIconsAreDrawnForTheirSize_data();
    void smallIconsAreDrawnForTheirSize();
    void pngPicturesDecodeAsQtReadsThem();
    void brokenPngGivesNullImage_data();
    void brokenPngGivesNullImage();
    void makerHostIsOneValue();
};

void PicturesTest::bannerIsBaselineColourJpegOfBannerSize()
{
    const QByteArray jpeg = banner();
    const auto [components, baseline] = frameOf(jpeg);
    QCOMPARE(components, 3);
    QVERIFY(baseline);
    QCOMPARE(decodeJpeg(jpeg).size(), QSize(466, 73));
}

void PicturesTest::windowShowsTheBannerDrawnForItsScreen()
{
    TForm1 form;
    const QPixmap shown = form.Image1->pixmap();
    QCOMPARE(shown.deviceIndependentSize(), QSizeF(466, 73));
    const int scale = form.devicePixelRatioF() >= 1.5 ? 2 : 1;
    QCOMPARE(shown.size(), QSize(466, 73) * scale);
}

void PicturesTest::doubleSizeBannerIsDrawnNotStretched()
{
    const QByteArray jpeg = banner(QStringLiteral(":/banner@2x.jpg"));
    const auto [components, baseline] = frameOf(jpeg);
    QCOMPARE(components, 3);
    QVERIFY(baseline);
    const QImage large = decodeJpeg(jpeg);
    QCOMPARE(large.size(), QSize(932, 146));

    // Drawn at its size, its lines keep edges that the small banner stretched has lost:
    // many pixels of the stretched copy lie far from the drawn ones.
    const QImage stretched =
        decodeJpeg(banner()).scaled(large.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    int far = 0;
    for (int y = 0; y < large.height(); ++y) {
        for (int x = 0; x < large.width(); ++x) {
            const QColor a = large.pixelColor(x, y), b = stretched.pixelColor(x, y);
            if (std::max({std::abs(a.red() - b.red()), std::abs(a.green() - b.green()),
                          std::abs(a.blue() - b.blue())}) > 48)
                ++far;
        }
    }
    QVERIFY2(far > large.width() * large.height() / 50, qPrintable(QString::number(far)));
}

void PicturesTest::undecodablePictureIsReportedNotFatal_data()
{
    QTest::addColumn<QByteArray>("data");
    const QByteArray jpeg = banner();
    QByteArray scrambled = jpeg;
    for (qsizetype i = jpeg.size() / 3; i < jpeg.size() / 3 + 64; ++i)
        scrambled[i] = char(0xFF);
    QTest::newRow("truncated") << jpeg.left(jpeg.size() / 2);
    QTest::newRow("headers only") << jpeg.left(600);
    QTest::newRow("scrambled scan") << scrambled;
    QTest::newRow("not a jpeg") << QByteArray("GIF89a this is not a JPEG at all");
    QTest::newRow("empty") << QByteArray();
}

void PicturesTest::undecodablePictureIsReportedNotFatal()
{
    QFETCH(QByteArray, data);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("broken.jpg"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(data);
    file.close();

    TImage image;
    image.setPicture(path);
    const QStringList errors = TestApplication::instance().takeErrors();
    QCOMPARE(errors.size(), 1);
    QVERIFY2(errors.first().startsWith(QStringLiteral("图片无法解码")), qPrintable(errors.first()));
    QVERIFY(image.pixmap().isNull());
}

void PicturesTest::iconIs32BitColour32x32()
{
    const QImage icon(QStringLiteral(":/icons/tessaryn.png"));
    QCOMPARE(icon.size(), QSize(32, 32));
    QCOMPARE(icon.depth(), 32);
    QVERIFY(icon.hasAlphaChannel());
    QVERIFY(!QApplication::windowIcon().isNull());
}

void PicturesTest::smallIconsAreDrawnForTheirSize_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("size");
    const QString hicolor = qEnvironmentVariable("TESSARYN_SOURCE_DIR") +
                            QStringLiteral("/data/icons/hicolor/%1x%1/apps/tessaryn.png");
    for (const int size : {16, 22, 24})
        QTest::newRow(qPrintable(QStringLiteral("%1x%1").arg(size))) << hicolor.arg(size) << size;
    QTest::newRow("32x32 window icon") << QStringLiteral(":/icons/tessaryn.png") << 32;
}

// A small icon scaled down from a large drawing blends its ridges into the seal; drawn for
// its size, its middle holds only the seal and whole ridge pixels.
void PicturesTest::smallIconsAreDrawnForTheirSize()
{
    QFETCH(QString, path);
    QFETCH(int, size);
    const QImage icon(path);
    QCOMPARE(icon.size(), QSize(size, size));
    QSet<QRgb> colours;
    for (int y = size / 4; y < size * 3 / 4; ++y) {
        for (int x = size / 4; x < size * 3 / 4; ++x)
            colours.insert(icon.pixel(x, y));
    }
    QCOMPARE(colours.size(), 2);
}

void PicturesTest::pngPicturesDecodeAsQtReadsThem()
{
    int count = 0;
    for (const QString &folder : {QStringLiteral(":/icons"), QStringLiteral(":/skins")}) {
        QDirIterator pictures(folder, {QStringLiteral("*.png")}, QDir::Files,
                              QDirIterator::Subdirectories);
        while (pictures.hasNext()) {
            const QString path = pictures.next();
            const QImage expected = QImage(path).convertToFormat(QImage::Format_ARGB32);
            QVERIFY2(!expected.isNull(), qPrintable(path));
            QVERIFY2(readPng(path) == expected, qPrintable(path));
            ++count;
        }
    }
    QVERIFY(count >= 9); // the icon and the skin's eight arrows
}

void PicturesTest::brokenPngGivesNullImage_data()
{
    QTest::addColumn<QByteArray>("data");
    QFile icon(QStringLiteral(":/icons/tessaryn.png"));
    QVERIFY(icon.open(QIODevice::ReadOnly));
    const QByteArray whole = icon.readAll();
    QByteArray corrupt = whole;
    corrupt[corrupt.size() / 2] = char(corrupt[corrupt.size() / 2] ^ 0x5A);
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("not a PNG") << QByteArray("GIF89a and more");
    QTest::newRow("signature only") << whole.left(8);
    QTest::newRow("truncated") << whole.left(whole.size() / 2);
    QTest::newRow("corrupt data") << corrupt;
}

void PicturesTest::brokenPngGivesNullImage()
{
    QFETCH(QByteArray, data);
    QVERIFY(decodePng(data).isNull());
}

void PicturesTest::makerHostIsOneValue()
{
    TForm1 form;
    QCOMPARE(form.Label3->text(), QStringLiteral("Tessaryn查询 Velloria网 ") + links::MakerHost);
    QCOMPARE(form.StatusBar1->Panels(),
             QStringList{QStringLiteral("Velloria网 值得关注 ") + links::MakerHost});
    for (const auto page : {links::WebPage::Update, links::WebPage::OnlineEdition})
        QCOMPARE(QUrl(links::webAddress(page, QString())).host(), links::MakerHost);
}

TESSARYN_TEST_MAIN(PicturesTest)
#include "tst_pictures.moc"
