// The picture library as another program links it: pictures come back as decoded, colour
// or grey, and the reasons for refusing one are in the language of the locale.

#include "CodecFixtures.h"
#include "GridHeic.h"
#include "Messages.h"
#include "PictureFile.h"
#include "PictureFixtures.h"
#include "UnreadablePicture.h"

#include <QTemporaryDir>
#include <QtTest>

#include <opencv2/imgproc.hpp>

#include <atomic>
#include <clocale>
#include <iostream>
#include <sys/resource.h>
#include <thread>

class PicturesTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup() { std::setlocale(LC_ALL, "C.UTF-8"); }

    void picturesAsDecoded_data();
    void picturesAsDecoded();
    void tiffsAsTheyHoldThem_data();
    void tiffsAsTheyHoldThem();
    void deepPngsAsTheirEightBitCopies_data();
    void deepPngsAsTheirEightBitCopies();
    void gridHeicOnOneCoreAtATime();
    void transformedHeicsAsShown_data();
    void transformedHeicsAsShown();
    void reasonsInTheUsersLanguage_data();
    void reasonsInTheUsersLanguage();
    void openCvReasonsSideBySide();

private:
    QTemporaryDir m_dir;
};

void PicturesTest::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // The locales in other character sets than UTF-8 are made for the tests, not installed.
    const QByteArray locales = qgetenv("TESSARYN_LOCPATH");
    if (!locales.isEmpty())
        qputenv("LOCPATH", locales);
}

void PicturesTest::picturesAsDecoded_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("grey");
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("photo"); // a card is grey
    QImage colour = syntheticPrint(120).convertToFormat(QImage::Format_RGB32);
    colour.fill(QColor(200, 40, 40));
    const QByteArray jpeg = encoded(colour, "JPG");
    QTest::newRow("grey png") << encoded(syntheticPrint(120), "PNG") << false << CV_8UC1 << false;
    QTest::newRow("colour png") << encoded(colour, "PNG") << false << CV_8UC3 << true;
    QTest::newRow("colour jpeg") << jpeg << false << CV_8UC3 << true;
    QTest::newRow("colour jpeg, grey wanted") << jpeg << true << CV_8UC1 << true;
    QTest::newRow("colour heic") << heic(colour) << false << CV_8UC3 << true;
}

void PicturesTest::picturesAsDecoded()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, grey);
    QFETCH(int, type);
    QFETCH(bool, photo);
    if (bytes.isEmpty())
        QSKIP("libheif has no HEVC encoder here");
    const QString path = m_dir.filePath(QTest::currentDataTag());
    QVERIFY(writeFile(path, bytes));
    const std::string name = QFile::encodeName(path).toStdString();
    const cv::Mat picture = grey ? classify::loadGreyPicture(name) : classify::loadPicture(name);
    QCOMPARE(picture.type(), type);
    QCOMPARE(picture.size(), cv::Size(120, 120));
    if (type == CV_8UC3) { // blue, green, red
        const cv::Vec3b middle = picture.at<cv::Vec3b>(60, 60);
        QVERIFY2(middle[2] > 150 && middle[1] < 90 && middle[0] < 90, "not red");
    }
    // For the analysis, in grey, but known to be a photo by its colour.
    bool knownPhoto = !photo;
    QCOMPARE(classify::loadGreyPicture(name, nullptr, &knownPhoto).type(), CV_8UC1);
    QCOMPARE(knownPhoto, photo);
}

void PicturesTest::tiffsAsTheyHoldThem_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QImage>("held");
    QTest::addColumn<int>("type");
    // Every level in every row, no two rows alike, of sizes that leave the last strip and
    // the tiles at the edges part full.
    QImage ramp(53, 37, QImage::Format_Grayscale8);
    for (int y = 0; y < ramp.height(); ++y)
        for (int x = 0; x < ramp.width(); ++x)
            ramp.scanLine(y)[x] = uchar((5 * x + 3 * y) % 256);
    TiffForm palette;
    palette.tint = qRgb(250, 60, 20);
    palette.rowsPerStrip = 8;
    TiffForm grey;
    grey.bits = 2;
    grey.palette = false;
    grey.rowsPerStrip = 5;
    TiffForm bigTiles = palette;
    bigTiles.big = true;
    bigTiles.bigEndian = true;
    bigTiles.tileSide = 16;
    TiffForm big8 = grey;
    big8.bits = 8;
    big8.big = true;
    TiffForm turned = palette;
    turned.orientation = 6; // stored with its top to the left
    const auto row = [&](const char *name, const TiffForm &form, int type) {
        QImage held = packedTiffPixels(ramp, form);
        if (form.orientation == 6)
            held = held.transformed(QTransform().rotate(90));
        QTest::newRow(name) << packedTiff(ramp, form) << held << type;
    };
    row("4-bit palette in strips", palette, CV_8UC3);
    row("2-bit grey", grey, CV_8UC1);
    row("4-bit palette bigtiff, big-endian, in tiles", bigTiles, CV_8UC3);
    row("8-bit grey bigtiff", big8, CV_8UC1);
    row("4-bit palette turned by its orientation", turned, CV_8UC3);
}

// Pixel for pixel, in colour and in grey, as the grey is weighed for the other formats.
void PicturesTest::tiffsAsTheyHoldThem()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QImage, held);
    QFETCH(int, type);
    const QString path = m_dir.filePath("held.tif");
    QVERIFY(writeFile(path, bytes));
    const std::string name = QFile::encodeName(path).toStdString();
    cv::Mat bgr(held.height(), held.width(), CV_8UC3);
    for (int y = 0; y < held.height(); ++y)
        for (int x = 0; x < held.width(); ++x) {
            const QRgb pixel = held.pixel(x, y);
            bgr.at<cv::Vec3b>(y, x) = cv::Vec3b(qBlue(pixel), qGreen(pixel), qRed(pixel));
        }
    cv::Mat expectedGrey;
    cv::cvtColor(bgr, expectedGrey, cv::COLOR_BGR2GRAY);

    const cv::Mat picture = classify::loadPicture(name);
    QCOMPARE(picture.type(), type);
    QCOMPARE(picture.size(), bgr.size());
    QCOMPARE(cv::norm(picture, type == CV_8UC3 ? bgr : expectedGrey, cv::NORM_INF), 0.0);
    const cv::Mat grey = classify::loadGreyPicture(name);
    QCOMPARE(grey.type(), CV_8UC1);
    QCOMPARE(cv::norm(grey, expectedGrey, cv::NORM_INF), 0.0);
}

void PicturesTest::deepPngsAsTheirEightBitCopies_data()
{
    QTest::addColumn<QImage>("deep");
    QTest::addColumn<QImage>("shallow");
    // A ramp through every grey; Qt writes 16 bits without a gamma chunk, as most tools do.
    QImage ramp(256, 4, QImage::Format_Grayscale8);
    for (int y = 0; y < ramp.height(); ++y)
        for (int x = 0; x < ramp.width(); ++x)
            ramp.scanLine(y)[x] = uchar(x);
    QImage tinted(ramp.size(), QImage::Format_RGB32);
    for (int y = 0; y < tinted.height(); ++y)
        for (int x = 0; x < tinted.width(); ++x)
            tinted.setPixel(x, y, qRgb(x, x * 3 / 4, x / 2));
    QTest::newRow("16-bit grey") << ramp.convertToFormat(QImage::Format_Grayscale16) << ramp;
    QTest::newRow("16-bit colour") << tinted.convertToFormat(QImage::Format_RGBX64) << tinted;
}

// Samples of 16 bits hold the same greys as 8-bit ones, not light read as linear.
void PicturesTest::deepPngsAsTheirEightBitCopies()
{
    QFETCH(QImage, deep);
    QFETCH(QImage, shallow);
    const QString deepPath = m_dir.filePath("deep.png");
    const QString shallowPath = m_dir.filePath("shallow.png");
    QVERIFY(writeFile(deepPath, encoded(deep, "PNG")));
    QVERIFY(writeFile(shallowPath, encoded(shallow, "PNG")));
    const std::string deepName = QFile::encodeName(deepPath).toStdString();
    const std::string shallowName = QFile::encodeName(shallowPath).toStdString();
    const cv::Mat expected = classify::loadPicture(shallowName);
    const cv::Mat picture = classify::loadPicture(deepName);
    QCOMPARE(picture.type(), expected.type());
    QVERIFY(cv::norm(picture, expected, cv::NORM_INF) <= 1);
}

namespace {

double processCpuSeconds()
{
    rusage use{};
    ::getrusage(RUSAGE_SELF, &use); // every thread's, those that have ended included
    const auto seconds = [](const timeval &time) { return time.tv_sec + time.tv_usec * 1e-6; };
    return seconds(use.ru_utime) + seconds(use.ru_stime);
}

} // namespace

// A phone's HEIC, a grid of tiles, is decoded whole and one tile at a time: the classifier
// works on one core, and the recognition window runs one per picture side by side. (libde265
// decodes on a thread of its own while the caller waits, so threads are no measure; more CPU
// time than time passed is.) The tiles are a phone's 512 pixels: on tiles of 256, libheif's
// own threads overlapped too little for their CPU time to show.
void PicturesTest::gridHeicOnOneCoreAtATime()
{
    constexpr int Side = 512;
    constexpr int Tiles = 4;
    const QByteArray tile = heic(syntheticPrint(Side));
    if (tile.isEmpty())
        QSKIP("libheif has no HEVC encoder here");
    const QString tilePath = m_dir.filePath("tile.heic");
    const QString gridPath = m_dir.filePath("grid.heic");
    QVERIFY(writeFile(tilePath, tile));
    QVERIFY(writeFile(gridPath, gridHeic(tile, Side, Side, Tiles, Tiles)));
    const cv::Mat alone = classify::loadGreyPicture(QFile::encodeName(tilePath).toStdString());

    QElapsedTimer clock;
    clock.start();
    const double before = processCpuSeconds();
    const cv::Mat grid = classify::loadGreyPicture(QFile::encodeName(gridPath).toStdString());
    const double cpu = processCpuSeconds() - before;
    const double passed = clock.nsecsElapsed() * 1e-9;
    QCOMPARE(grid.size(), cv::Size(Tiles * Side, Tiles * Side));
    QCOMPARE(cv::norm(grid(cv::Rect(2 * Side, 1 * Side, Side, Side)), alone, cv::NORM_INF), 0.0);
    QVERIFY2(cpu <= 1.3 * passed + 0.01,
             qPrintable(QString("%1 s CPU in %2 s").arg(cpu).arg(passed)));
}

void PicturesTest::transformedHeicsAsShown_data()
{
    QTest::addColumn<QByteArray>("transformation");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QRect>("kept"); // of the picture as coded, before any turn
    QTest::addColumn<int>("turns");
    // A phone held upright writes its photo lying on its side and a quarter turn with it.
    QTest::newRow("turned") << quarterTurns(1) << QSize(512, 1024) << QRect(0, 0, 1024, 512) << 1;
    QTest::newRow("turned back") << quarterTurns(3) << QSize(512, 1024) << QRect(0, 0, 1024, 512)
                                 << 3;
    QTest::newRow("cropped") << cleanAperture(1000, 500) << QSize(1000, 500)
                             << QRect(12, 6, 1000, 500) << 0;
}

// A HEIC turned or cropped by its transformations decodes at another size than its coded
// picture's, and is read so: as it is shown, not refused for the size it was stored at.
void PicturesTest::transformedHeicsAsShown()
{
    QFETCH(QByteArray, transformation);
    QFETCH(QSize, size);
    QFETCH(QRect, kept);
    QFETCH(int, turns);
    const QByteArray tile = heic(syntheticPrint(512));
    if (tile.isEmpty())
        QSKIP("libheif has no HEVC encoder here");
    const QString plainPath = m_dir.filePath("plain.heic");
    const QString path = m_dir.filePath("transformed.heic");
    QVERIFY(writeFile(plainPath, gridHeic(tile, 512, 512, 2, 1)));
    QVERIFY(writeFile(path, gridHeic(tile, 512, 512, 2, 1, transformation)));
    const cv::Mat plain = classify::loadGreyPicture(QFile::encodeName(plainPath).toStdString());
    cv::Mat expected = plain(cv::Rect(kept.x(), kept.y(), kept.width(), kept.height()));
    if (turns != 0)
        cv::rotate(expected, expected,
                   turns == 1 ? cv::ROTATE_90_COUNTERCLOCKWISE : cv::ROTATE_90_CLOCKWISE);
    const cv::Mat picture = classify::loadGreyPicture(QFile::encodeName(path).toStdString());
    QCOMPARE(picture.cols, size.width());
    QCOMPARE(picture.rows, size.height());
    QCOMPARE(cv::norm(picture, expected, cv::NORM_INF), 0.0);
}

void PicturesTest::reasonsInTheUsersLanguage_data()
{
    using Kind = classify::UnreadablePicture::Kind;
    QTest::addColumn<QByteArray>("locale");
    QTest::addColumn<QByteArray>("bytes"); // empty: no such file
    QTest::addColumn<bool>("throughFile"); // the picture asked for inside the file written
    QTest::addColumn<QString>("reason");
    QTest::addColumn<Kind>("kind"); // what the window words the reason by
    const QByteArray text("not a picture\n");
    const QByteArray cutShort("\x89PNG\r\n\x1a\n\0\0", 10);
    QTest::newRow("C, missing") << QByteArray("C") << QByteArray() << false
                                << "No such file or directory" << Kind::Missing;
    QTest::newRow("C, text") << QByteArray("C") << text << false
                             << "not a PNG, JPEG, TIFF, BMP, WebP or HEIC picture"
                             << Kind::UnknownFormat;
    QTest::newRow("C, cut short") << QByteArray("C") << cutShort << false
                                  << "damaged picture: the header is cut short" << Kind::Damaged;
    QTest::newRow("zh_CN, missing") << QByteArray("zh_CN.UTF-8") << QByteArray() << false
                                    << "没有那个文件或目录" << Kind::Missing;
    // A path that runs through a file names no file, as a missing one does.
    QTest::newRow("C, through a file")
        << QByteArray("C") << text << true << "Not a directory" << Kind::Missing;
    QTest::newRow("zh_CN, text") << QByteArray("zh_CN.UTF-8") << text << false
                                 << "不是 PNG、JPEG、TIFF、BMP、WebP 或 HEIC 图片"
                                 << Kind::UnknownFormat;
    // The C library's words come in the locale's character set; the reason is UTF-8 still.
    QTest::newRow("zh_CN.GB18030, missing") << QByteArray("zh_CN.GB18030") << QByteArray() << false
                                            << "没有那个文件或目录" << Kind::Missing;
    QTest::newRow("zh_CN, animated webp")
        << QByteArray("zh_CN.UTF-8") << webpHeader(100, 100, true) << false
        << "这是动态 WebP 图片，无法读取：请把其中一帧另存为静态图片" << Kind::UnknownFormat;
}

void PicturesTest::reasonsInTheUsersLanguage()
{
    QFETCH(QByteArray, locale);
    QFETCH(QByteArray, bytes);
    QFETCH(bool, throughFile);
    QFETCH(QString, reason);
    QFETCH(classify::UnreadablePicture::Kind, kind);
    // Run alone, the test may lack a locale; among those made for it, none may be missing.
    if (!std::setlocale(LC_ALL, locale.constData())) {
        if (qEnvironmentVariableIsEmpty("TESSARYN_LOCPATH"))
            QSKIP("no such locale here, and TESSARYN_LOCPATH names none made for the tests");
        QFAIL("no such locale among those TESSARYN_LOCPATH names");
    }
    classify::bindMessageCatalogue();
    const QString written = m_dir.filePath("reason");
    QFile::remove(written);
    if (!bytes.isEmpty())
        QVERIFY(writeFile(written, bytes));
    const QString path = throughFile ? written + "/picture.png" : written;
    try {
        classify::loadPicture(QFile::encodeName(path).toStdString());
        QFAIL("read a picture that is not there");
    } catch (const classify::UnreadablePicture &e) {
        QCOMPARE(QString::fromUtf8(e.what()), reason);
        QCOMPARE(e.kind(), kind);
    }
}

// The recognition window reads pictures side by side. OpenCV's readers say why a picture
// does not decode on std::cerr, where the reason is caught: each picture must get its own
// reason, and std::cerr must be left writing where it wrote before.
void PicturesTest::openCvReasonsSideBySide()
{
    const QByteArray bmp = encoded(syntheticPrint(400), "BMP");
    const QString path = m_dir.filePath("cut.bmp");
    QVERIFY(writeFile(path, bmp.left(bmp.size() / 2)));
    const std::string file = QFile::encodeName(path).toStdString();
    std::streambuf *const before = std::cerr.rdbuf();
    std::atomic<int> unexplained = 0;
    std::vector<std::thread> readers;
    for (int reader = 0; reader < 8; ++reader)
        readers.emplace_back([&] {
            for (int round = 0; round < 40; ++round) {
                try {
                    classify::loadPicture(file);
                    ++unexplained;
                } catch (const classify::UnreadablePicture &e) {
                    if (std::string(e.what()).find("Unexpected end of input stream") ==
                        std::string::npos)
                        ++unexplained;
                }
            }
        });
    for (std::thread &reader : readers)
        reader.join();
    QCOMPARE(std::cerr.rdbuf(), before);
    QCOMPARE(unexplained.load(), 0);
}

QTEST_GUILESS_MAIN(PicturesTest)
#include "tst_classify_pictures.moc"
