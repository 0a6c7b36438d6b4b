// The classifier decodes HEICs its own way: libde265 on the calling thread, and grey made
// straight from the decoded YCbCr planes instead of from a whole RGB picture. The pixels
// must still be those of libheif decoding by itself, to interleaved RGB that OpenCV greys:
// for every chroma layout, depth, colour matrix and range, with the file's colour profile
// over the stream's, and for grids of tiles, turned by their file or not.

#include "CodecFixtures.h"
#include "GridHeic.h"
#include "PictureFile.h"
#include "PictureFixtures.h"
#include "UnreadablePicture.h"

#include <QTemporaryDir>
#include <QtTest>

#include <libheif/heif.h>
#include <opencv2/imgproc.hpp>

#include <memory>

class HeicTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(m_dir.isValid()); }
    void asLibheifDecodesThem_data();
    void asLibheifDecodesThem();

private:
    QTemporaryDir m_dir;
};

namespace {

// Every hue across, from full colour to grey down, in stripes of light and dark, with the
// alpha falling across: colours that the coding pushes past black and white as well.
QImage colourChart(int width, int height)
{
    QImage chart(width, height, QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            QColor colour = QColor::fromHsv(360 * x / width % 360, 255 - 255 * y / height,
                                            (x / 3 + y / 5) % 2 ? 255 : 40 + (x * 7 + y * 3) % 200);
            colour.setAlpha(255 - 200 * x / width);
            chart.setPixelColor(x, y, colour);
        }
    return chart;
}

// libheif decoding by itself, with its own decoder.
cv::Mat libheifsOwn(const QByteArray &bytes, bool grey)
{
    const std::unique_ptr<heif_context, decltype(&heif_context_free)> context(heif_context_alloc(),
                                                                              heif_context_free);
    heif_image_handle *handle = nullptr;
    heif_image *image = nullptr;
    if (heif_context_read_from_memory_without_copy(context.get(), bytes.constData(),
                                                   std::size_t(bytes.size()), nullptr)
                .code != heif_error_Ok ||
        heif_context_get_primary_image_handle(context.get(), &handle).code != heif_error_Ok)
        return {};
    const std::unique_ptr<heif_image_handle, decltype(&heif_image_handle_release)> held(
        handle, heif_image_handle_release);
    if (heif_decode_image(handle, &image, heif_colorspace_RGB, heif_chroma_interleaved_RGB, nullptr)
            .code != heif_error_Ok)
        return {};
    const std::unique_ptr<heif_image, decltype(&heif_image_release)> decoded(image,
                                                                             heif_image_release);
    int stride = 0;
    const uint8_t *pixels = heif_image_get_plane_readonly(image, heif_channel_interleaved, &stride);
    const cv::Mat rgb(heif_image_get_height(image, heif_channel_interleaved),
                      heif_image_get_width(image, heif_channel_interleaved), CV_8UC3,
                      const_cast<uint8_t *>(pixels), std::size_t(stride));
    cv::Mat picture;
    cv::cvtColor(rgb, picture, grey ? cv::COLOR_RGB2GRAY : cv::COLOR_RGB2BGR);
    return picture;
}

} // namespace

void HeicTest::asLibheifDecodesThem_data()
{
    QTest::addColumn<QByteArray>("bytes");
    const QImage chart = colourChart(160, 120);
    QTest::newRow("4:2:0, libheif's own profile") << heic(chart);
    QTest::newRow("4:2:2") << heic(chart, {.chroma = "422", .profile = true});
    QTest::newRow("4:4:4") << heic(chart, {.chroma = "444", .profile = true});
    QTest::newRow("BT.601, limited range") << heic(chart, {.profile = true, .fullRange = false});
    QTest::newRow("BT.709, limited range")
        << heic(chart, {.profile = true, .matrix = 1, .fullRange = false});
    QTest::newRow("BT.2020") << heic(chart, {.profile = true, .matrix = 9});
    QTest::newRow("unspecified matrix") << heic(chart, {.profile = true, .matrix = 2});
    QTest::newRow("RGB coded as it is")
        << heic(chart, {.chroma = "444", .profile = true, .matrix = 0});
    QTest::newRow("RGB coded as it is, limited range")
        << heic(chart, {.chroma = "444", .profile = true, .matrix = 0, .fullRange = false});
    QTest::newRow("YCgCo") << heic(chart, {.profile = true, .matrix = 8});
    // Which libheif derives from the primaries, so the grey is made from its RGB. libde265
    // reads a stream's as unspecified; a colr box gives it.
    QTest::newRow("chromaticity-derived matrix")
        << heic(chart, {.profile = true, .matrix = 12, .primaries = 9, .colourBox = true});
    QTest::newRow("profile in a colr box too")
        << heic(chart, {.profile = true, .fullRange = false, .colourBox = true});
    QTest::newRow("colr box saying otherwise than the stream") << heic(
        chart, {.profile = true, .fullRange = false, .colourBox = true, .boxSaysFullRange = true});
    QTest::newRow("grey, limited range")
        << heic(chart, {.grey = true, .profile = true, .fullRange = false});
    QTest::newRow("10 bits") << heic(chart, {.bits = 10, .profile = true});
    QTest::newRow("10 bits, BT.709, limited range")
        << heic(chart, {.bits = 10, .profile = true, .matrix = 1, .fullRange = false});
    QTest::newRow("10 bits, YCgCo") << heic(chart, {.bits = 10, .profile = true, .matrix = 8});
    QTest::newRow("10 bits, RGB coded as it is, limited range") << heic(
        chart, {.chroma = "444", .bits = 10, .profile = true, .matrix = 0, .fullRange = false});
    QTest::newRow("10 bits, grey") << heic(chart, {.bits = 10, .grey = true, .profile = true});
    QTest::newRow("10 bits, 4:4:4, limited range")
        << heic(chart, {.chroma = "444", .bits = 10, .profile = true, .fullRange = false});
    QTest::newRow("with alpha") << heic(chart, {.alpha = true, .profile = true});
    const HeicForm limited{.profile = true, .fullRange = false};
    // Coded padded to whole coding blocks, which the stream's conformance window crops.
    QTest::newRow("size of no whole coding blocks") << heic(colourChart(122, 78), limited);
    // libheif codes an odd size as the one tile of a grid that crops it.
    QTest::newRow("odd size") << heic(colourChart(121, 77), limited);
    const QByteArray tile = heic(colourChart(512, 512), {.profile = true, .matrix = 1});
    QTest::newRow("grid") << gridHeic(tile, 512, 512, 2, 1);
    QTest::newRow("grid, turned") << gridHeic(tile, 512, 512, 2, 1, quarterTurns(1));
}

void HeicTest::asLibheifDecodesThem()
{
    QFETCH(QByteArray, bytes);
    if (bytes.isEmpty())
        QSKIP("libheif has no HEVC encoder here");
    const QString path = m_dir.filePath("picture.heic");
    QVERIFY(writeFile(path, bytes));
    const std::string name = QFile::encodeName(path).toStdString();
    for (const bool grey : {true, false}) {
        const cv::Mat expected = libheifsOwn(bytes, grey);
        QVERIFY(!expected.empty());
        cv::Mat picture;
        try {
            picture = grey ? classify::loadGreyPicture(name) : classify::loadPicture(name);
        } catch (const classify::UnreadablePicture &e) {
            QFAIL(e.what());
        }
        QCOMPARE(picture.type(), expected.type());
        QCOMPARE(picture.size(), expected.size());
        QCOMPARE(cv::norm(picture, expected, cv::NORM_INF), 0.0);
    }
}

QTEST_GUILESS_MAIN(HeicTest)
#include "tst_classify_heic.moc"
