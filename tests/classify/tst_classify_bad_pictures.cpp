// Whatever file the classifier is given, it answers for that file in one line: a reason
// when it cannot read it (exit 1), or a class when it can (exit 0), and never crashes,
// hangs or lets a decoder's own complaints through.

#include "ClassifierRun.h"
#include "CodecFixtures.h"
#include "GridHeic.h"
#include "PictureFixtures.h"

#include <QDir>
#include <QJsonDocument>
#include <QProcess>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// AnalysisFails: the bytes of a good picture, and the analysis made to fail as when memory
// runs out.
enum class Fixture { Bytes, Missing, Folder, Fifo, SparseGiant, AnalysisFails };

// What stands where the overlay should go. Like Fixture, it travels through the data table as an
// int and is cast back in the test.
enum class OverlayPlace { UnwritableFolder, SymlinkToFile, DanglingSymlink };

} // namespace

// The tests and their rows share one folder, so a file made by one row is still there for the
// next. A new row must not reuse gone.png, which has to stay absent, or fifo.png, since mkfifo
// refuses a name that exists.
class BadPicturesTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this before each test and again before each data row; if it fails, that test
    // or row is not run.
    void init() { QVERIFY(m_dir.isValid()); }

    void eachFileGetsOneAnswer_data();
    void eachFileGetsOneAnswer();
    void oneBadPictureDoesNotStopTheOthers();
    void jsonStaysValidForAnyFileName();
    void phonePhotoIsTurnedUpright();
    void overlayThatCannotBeWrittenThere_data();
    void overlayThatCannotBeWrittenThere();

private:
    QTemporaryDir m_dir;
};

// Each row is one file and the answer expected for it. The reason is only a part of the text to
// look for; an empty one, in a row with exit code 0, asks for a class and nothing more.
void BadPicturesTest::eachFileGetsOneAnswer_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("fixture");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("reason"); // in "error" when unread, in "note" when read

    const QImage print = syntheticPrint();
    const QByteArray png = encoded(print, "PNG");
    const QByteArray bmp = encoded(print, "BMP");
    const auto bytes = int(Fixture::Bytes);
    QTest::newRow("missing") << "gone.png" << int(Fixture::Missing) << QByteArray() << 1
                             << "No such file";
    QTest::newRow("folder") << "folder.png" << int(Fixture::Folder) << QByteArray() << 1
                            << "folder";
    QTest::newRow("fifo") << "fifo.png" << int(Fixture::Fifo) << QByteArray() << 1
                          << "not a regular file";
    QTest::newRow("analysis fails")
        << "print.png" << int(Fixture::AnalysisFails) << png << 1 << "analysis failed";
    // Only the header is real. It gives 400×400, or 160,000 pixels, far below the pixel limit, so
    // it is the length of the file that must be refused.
    QTest::newRow("600 MiB file") << "giant.png" << int(Fixture::SparseGiant) << pngHeader(400, 400)
                                  << 1 << "larger than 512 MiB";
    QTest::newRow("empty") << "empty.png" << bytes << QByteArray() << 1 << "empty file";
    QTest::newRow("text") << "notes.png" << bytes << QByteArray("not a picture\n") << 1
                          << "not a PNG, JPEG, TIFF, BMP, WebP or HEIC";
    // A PNG opens with an 8-byte signature, then 4 bytes of chunk length, 4 of chunk type and 4 of
    // width: 20 bytes end just before the height.
    QTest::newRow("png cut in its header")
        << "cut.png" << bytes << png.first(20) << 1 << "cut short";
    QTest::newRow("png cut in its pixels")
        << "cut.png" << bytes << png.first(png.size() / 2) << 1 << "does not decode";
    QTest::newRow("bmp cut in its pixels")
        << "cut.bmp" << bytes << bmp.first(bmp.size() / 2) << 1 << "does not decode";
    QTest::newRow("tiff whose strip stops inflating")
        << "damaged.tif" << bytes << deflatedTiff(print, print.height() / 2) << 1
        << "does not decode";
    QTest::newRow("bigtiff whose strip stops inflating")
        << "damaged.tif" << bytes << deflatedTiff(print, print.height() / 2, true) << 1
        << "does not decode";
    TiffForm palette; // of grey, as a print saved with 16 colours
    palette.rowsPerStrip = 16;
    const QByteArray paletteTiff = packedTiff(print, palette);
    QTest::newRow("4-bit palette tiff cut in its pixels")
        << "cut.tif" << bytes << paletteTiff.first(paletteTiff.size() / 2) << 1
        << "does not decode";
    // A copy of the palette form, so the sample width is all that differs from a TIFF that reads
    // well further down.
    TiffForm threeBits = palette;
    threeBits.bits = 3;
    QTest::newRow("tiff of 3-bit samples") << "odd.tif" << bytes << packedTiff(print, threeBits)
                                           << 1 << "a TIFF of a kind that cannot be read";
    QTest::newRow("animated webp")
        << "moving.webp" << bytes << webpHeader(400, 400, true) << 1 << "an animated WebP picture";
    // Empty when libheif has no HEVC encoder; the rows that end up with empty bytes under a .heic
    // name are then skipped by the test.
    const QByteArray heicPrint = heic(print);
    QTest::newRow("heic cut short")
        << "cut.heic" << bytes << heicPrint.first(heicPrint.size() / 2) << 1 << "does not decode";
    QTest::newRow("heic larger than its header says")
        << "claims.heic" << bytes << heicClaimingSize(heicPrint, 100, 100) << 1
        << "not the 100×100 its header gives";
    // Cropped to 100 × 100 from 10240 × 10240, which the decoder would make first.
    QTest::newRow("heic cropped from over 100 MP")
        << "cropped.heic" << bytes
        << gridHeic(heic(syntheticPrint(512)), 512, 512, 20, 20, cleanAperture(100, 100)) << 1
        << "10240×10240 pixels, more than the 100 megapixels";
    QTest::newRow("jpeg cut in its header")
        << "cut.jpg" << bytes << jpegHeader(400, 400).first(12) << 1 << "cut short";
    const QByteArray jpeg = encoded(print.convertToFormat(QImage::Format_RGB32), "JPG");
    QTest::newRow("jpeg cut to a fifth")
        << "cut.jpg" << bytes << jpeg.first(jpeg.size() / 5) << 1 << "does not decode";
    // The flag makes the 128 scans, over the limit of 100. The "progressive jpeg" row below passes
    // false and expects the picture to be read, so being progressive is not in itself a reason to
    // refuse.
    QTest::newRow("jpeg of 128 scans")
        << "scans.jpg" << bytes << progressiveJpeg(print, true) << 1 << "more than 100 scans";
    QTest::newRow("png of 20000x20000")
        << "huge.png" << bytes << pngHeader(20000, 20000) << 1 << "100 megapixels";
    // 10001 × 10000 is 100,010,000 pixels, a single column over the limit, which pins the
    // boundary; the row above, with 400 million, would pass even if the limit were several times
    // higher.
    QTest::newRow("png just over 100 MP")
        << "huge.png" << bytes << pngHeader(10001, 10000) << 1 << "100 megapixels";
    QTest::newRow("jpeg of 60000x60000")
        << "huge.jpg" << bytes << jpegHeader(60000, 60000) << 1 << "100 megapixels";
    QTest::newRow("tiff of 20000x20000")
        << "huge.tif" << bytes << tiffHeader(20000, 20000) << 1 << "100 megapixels";
    // The picture has only 10,000 pixels, but its one tile covers 256 million, so a check of the
    // picture's own size is not enough.
    QTest::newRow("tiff of 100x100 in a tile of 16000x16000")
        << "tiled.tif" << bytes << tiffHeader(100, 100, 16000) << 1 << "built to take memory";
    QTest::newRow("bigtiff of 20000x20000")
        << "huge.tif" << bytes << tiffHeader(20000, 20000, 0, true) << 1 << "100 megapixels";
    QTest::newRow("bigtiff of 100x100 in a tile of 16000x16000")
        << "tiled.tif" << bytes << tiffHeader(100, 100, 16000, true) << 1 << "built to take memory";
    // With the height of 30000, the first width gives 900 megapixels and the second only 30. Which
    // one a reader believes would decide whether the limit applies, so the file is refused for the
    // repetition itself.
    QTest::newRow("tiff 30000 wide, then 1000")
        << "twice.tif" << bytes << tiffHeaderWithTwoWidths(30000, 1000, 30000) << 1
        << "size field given twice";
    // 72 million pixels pass the pixel limit. At 10 bytes each the strip takes 720,000,000 bytes,
    // about 687 MiB, still under 768 MiB, so the expected refusal depends on counting more memory
    // than the strip alone.
    QTest::newRow("tiff of 8000x9000 in one strip of 10 bytes a pixel")
        << "samples.tif" << bytes << manySampleTiff(8000, 9000) << 1
        << "the TIFF needs more than 768 MiB";
    // Only 11 million pixels in all, so the pixel limit does not catch it; the length of one side
    // must be checked separately.
    QTest::newRow("tiff of 1100000x10")
        << "strip.tif" << bytes << tiffHeader(1100000, 10) << 1 << "a side longer than";
    // A negative height in a BMP means that its rows run from the top down. The size must be taken
    // without the sign: 20000 × -20000 as it stands is below any upper limit.
    QTest::newRow("bmp of 20000x20000 top down")
        << "huge.bmp" << bytes << bmpHeader(20000, -20000) << 1 << "100 megapixels";
    QTest::newRow("webp of 16000x16000")
        << "huge.webp" << bytes << webpHeader(16000, 16000) << 1 << "100 megapixels";
    // Real pixels, all black: 144 megapixels in a file of some ten kilobytes.
    QImage bomb(12000, 12000, QImage::Format_Mono);
    // QImage leaves new pixels unset; filling them makes the uniform rows that compress to so
    // little.
    bomb.fill(0);
    QTest::newRow("png decompression bomb")
        << "bomb.png" << bytes << encoded(bomb, "PNG") << 1 << "100 megapixels";
    // Zero pixels pass every upper limit, so an empty side needs a check of its own, here for the
    // width and in the next row for the height.
    QTest::newRow("png of 0x100") << "zero.png" << bytes << pngHeader(0, 100) << 1 << "no pixels";
    QTest::newRow("bmp of 100x0") << "zero.bmp" << bytes << bmpHeader(100, 0) << 1 << "no pixels";
    // From here on the files can be read and the exit code is 0. This row and the next two hold no
    // print, so their reason is looked for in the note, beside the class "unsure".
    QTest::newRow("1x1 picture") << "dot.png" << bytes
                                 << encoded(QImage(1, 1, QImage::Format_Grayscale8), "PNG") << 0
                                 << "no fingerprint";
    QImage strip(10000, 2, QImage::Format_Grayscale8);
    strip.fill(128);
    QTest::newRow("10000x2 strip")
        << "strip.png" << bytes << encoded(strip, "PNG") << 0 << "no fingerprint";
    QImage blank(850, 1100, QImage::Format_RGB32);
    blank.fill(Qt::white);
    QTest::newRow("blank page") << "blank.png" << bytes << encoded(blank, "PNG") << 0
                                << "no fingerprint";
    QTest::newRow("name with spaces and Chinese")
        << "左手 拇指 (1).png" << bytes << png << 0 << QString();
    QTest::newRow("colour jpeg") << "print.jpg" << bytes
                                 << encoded(print.convertToFormat(QImage::Format_RGB32), "JPG") << 0
                                 << QString();
    QTest::newRow("bmp") << "print.bmp" << bytes << bmp << 0 << QString();
    QTest::newRow("progressive jpeg")
        << "print.jpg" << bytes << progressiveJpeg(print, false) << 0 << QString();
    QTest::newRow("webp") << "print.webp" << bytes << webp(print) << 0 << QString();
    QTest::newRow("heic") << "print.heic" << bytes << heicPrint << 0 << QString();
    QTest::newRow("tiff") << "print.tif" << bytes << encoded(print, "TIFF") << 0 << QString();
    QTest::newRow("deflated tiff") << "print.tif" << bytes << deflatedTiff(print) << 0 << QString();
    // The -1 fills the place where the damaged rows give half the height, so that the third
    // argument can ask for a BigTIFF; this one is expected to be read.
    QTest::newRow("deflated bigtiff")
        << "print.tif" << bytes << deflatedTiff(print, -1, true) << 0 << QString();
    QTest::newRow("4-bit palette tiff") << "print.tif" << bytes << paletteTiff << 0 << QString();
    TiffForm bigTiles = palette;
    bigTiles.big = true;
    bigTiles.tileSide = 64;
    QTest::newRow("4-bit palette bigtiff in tiles")
        << "print.tif" << bytes << packedTiff(print, bigTiles) << 0 << QString();
    TiffForm twoBits = palette;
    twoBits.bits = 2;
    twoBits.palette = false;
    QTest::newRow("2-bit grey tiff")
        << "print.tif" << bytes << packedTiff(print, twoBits) << 0 << QString();
}

// Makes the row's file, runs the classifier on it once and checks the answer on both outputs. The
// exit code expected by the row decides whether "error" or "class" must be there.
void BadPicturesTest::eachFileGetsOneAnswer()
{
    QFETCH(QString, name);
    QFETCH(int, fixture);
    QFETCH(QByteArray, bytes);
    QFETCH(int, exitCode);
    QFETCH(QString, reason);

    const QString path = m_dir.filePath(name);
    QStringList environment;
    switch (Fixture(fixture)) {
    case Fixture::Bytes:
        // The name is checked too because the "empty" row also has no bytes, on purpose, and must
        // still run.
        if (bytes.isEmpty() && name.endsWith(".heic"))
            QSKIP("libheif has no HEVC encoder here");
        QVERIFY(writeFile(path, bytes));
        break;
    case Fixture::AnalysisFails:
        QVERIFY(writeFile(path, bytes));
        // The bytes are a good PNG, so the failure can come only from this variable, which is
        // given to the classifier's run and not set in the test's own process.
        environment << "TESSARYN_CLASSIFY_TEST_FAIL_ANALYSIS=1";
        break;
    case Fixture::Missing:
        break;
    case Fixture::Folder:
        QVERIFY(QDir().mkpath(path));
        break;
    case Fixture::Fifo:
        // A plain open of a FIFO for reading waits until someone opens it for writing, and nobody
        // does here, so a classifier that opened it that way would hang.
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        break;
    case Fixture::SparseGiant: { // a hole after the header: no disk space taken
        // The braces end this object's life, and so close the file, before the classifier starts.
        // Its length becomes 629,145,600 bytes, against the 536,870,912 of 512 MiB.
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
        QVERIFY(file.resize(qint64(600) << 20));
        break;
    }
    }

    const ClassifierRun run = runClassifier({QStringLiteral("--json"), path}, environment);
    // Asked before the exit code, which says nothing useful about a process that crashed.
    QVERIFY(!run.crashed);
    QCOMPARE(run.exitCode, exitCode);
    const QList<QJsonObject> answers = run.jsonLines();
    // Must come before first(), which may not be called on an empty list.
    QCOMPARE(answers.size(), 1);
    const QJsonObject answer = answers.first();
    QCOMPARE(answer.value("file").toString(), path);
    QVERIFY(answer.value("seconds").isDouble());
    if (exitCode == 1) {
        QVERIFY2(answer.value("error").toString().contains(reason), run.out.constData());
        QVERIFY(!answer.contains("class"));
        // Only our own line reaches standard error, none of a decoder's.
        QCOMPARE(run.errLines(), QStringList{"tessaryn-classify: " + path + ": " +
                                             answer.value("error").toString()});
    } else {
        QVERIFY2(answer.contains("class"), run.out.constData());
        // A picture that was read but shows no fingerprint is no error: its class is "unsure" and
        // the note says why.
        if (!reason.isEmpty()) {
            QCOMPARE(answer.value("class").toString(), QStringLiteral("unsure"));
            QVERIFY(answer.value("note").toString().contains(reason));
        }
        // At most a note, in our own words.
        QVERIFY(run.errLines().size() <= 1);
        for (const QString &line : run.errLines())
            QVERIFY(line.startsWith("tessaryn-classify: " + path + ": "));
    }
}

// One unread picture makes the exit code 1, yet the answers keep the order of the arguments. The
// good picture is given on both sides of the missing one, so a failure that disturbed what follows
// would show as a different class.
void BadPicturesTest::oneBadPictureDoesNotStopTheOthers()
{
    const QString good = m_dir.filePath("good.png");
    QVERIFY(writeFile(good, encoded(syntheticPrint(), "PNG")));
    const QString missing = m_dir.filePath("missing.png");

    const ClassifierRun run = runClassifier({"--json", good, missing, good});
    QCOMPARE(run.exitCode, 1);
    const QList<QJsonObject> answers = run.jsonLines();
    QCOMPARE(answers.size(), 3);
    QCOMPARE(answers[0].value("file").toString(), good);
    QVERIFY(answers[0].contains("class"));
    QCOMPARE(answers[1].value("file").toString(), missing);
    QVERIFY(answers[1].contains("error"));
    QCOMPARE(answers[2].value("file").toString(), good);
    QCOMPARE(answers[2].value("class"), answers[0].value("class"));
}

// File names are bytes: quotes, backslashes, control characters and bytes that are not
// UTF-8 must all come out as valid JSON in valid UTF-8.
void BadPicturesTest::jsonStaysValidForAnyFileName()
{
    const QString picture = m_dir.filePath("print.png");
    QVERIFY(writeFile(picture, encoded(syntheticPrint(), "PNG")));
    // The shell makes the name, raw bytes 0xFF 0xFE included, as a user's file system might,
    // and removes it again: QTemporaryDir cannot name it.
    const QString script = QStringLiteral(
        R"sh(name="$1/$(printf 'q"b\\n\nt\t\377\376.png')"; cat "$2" >"$name" && "$0" --json "$name"; status=$?; rm -f "$name"; exit $status)sh");
    // The script keeps the classifier's status before rm can replace it and exits with it. If the
    // copy fails, the classifier is not run and the status is that of the failure.
    QProcess process;
    // After -c and the script, sh takes the arguments as $0, $1 and $2: here the classifier, the
    // folder and the picture to copy.
    process.start("/bin/sh",
                  {"-c", script, qEnvironmentVariable("TESSARYN_CLASSIFY"), m_dir.path(), picture});
    QVERIFY(process.waitForFinished(240000));
    QCOMPARE(process.exitCode(), 0);
    const QByteArray out = process.readAllStandardOutput();
    // Decoding replaces bad bytes and only records the error. The work is done when the result
    // becomes a QString, so hasError() has to be asked after that line.
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder(out);
    QVERIFY2(!decoder.hasError(), out.constData());
    // The name itself holds a line break. Only the one that ends the answer may come out raw; the
    // other must be escaped, or a reader that goes line by line would see two broken answers.
    QCOMPARE(text.count(QLatin1Char('\n')), 1);
    QJsonParseError error{};
    const QJsonDocument answer = QJsonDocument::fromJson(out, &error);
    QCOMPARE(error.error, QJsonParseError::NoError);
    // Neither 0xFF nor 0xFE can occur in UTF-8, so each becomes one replacement character.
    const QString replaced(2, QChar::ReplacementCharacter);
    QCOMPARE(answer.object().value("file").toString(),
             m_dir.path() + "/q\"b\\n\nt\t" + replaced + ".png");
}

// A phone says in Exif that its picture lies on its side; the overlay, drawn over the
// picture as read, shows it standing.
void BadPicturesTest::phonePhotoIsTurnedUpright()
{
    // The piece is 300 wide and 200 high. Exif orientation 6 asks for a quarter turn clockwise to
    // show it upright, hence the 200×300 expected of the overlay.
    const QImage wide = syntheticPrint(300).copy(0, 50, 300, 200);
    const QString photo = m_dir.filePath("phone.jpg");
    QVERIFY(writeFile(photo, withExifOrientation(encoded(wide, "JPG"), 6)));
    const QString overlays = m_dir.filePath("upright");
    const ClassifierRun run = runClassifier({"--json", "--overlay", overlays, photo});
    QCOMPARE(run.exitCode, 0);
    // A missing or unreadable overlay loads as a null image of size 0×0, so this comparison also
    // fails when nothing was written.
    QCOMPARE(QImage(overlays + "/phone.overlay.png").size(), QSize(200, 300));
}

void BadPicturesTest::overlayThatCannotBeWrittenThere_data()
{
    QTest::addColumn<int>("place");
    QTest::newRow("unwritable folder") << int(OverlayPlace::UnwritableFolder);
    QTest::newRow("symlink to a file") << int(OverlayPlace::SymlinkToFile);
    QTest::newRow("dangling symlink") << int(OverlayPlace::DanglingSymlink);
}

// The answer is given whatever happens to the overlay, and no overlay is ever written
// through a symlink to somewhere else.
void BadPicturesTest::overlayThatCannotBeWrittenThere()
{
    QFETCH(int, place);
    const QString picture = m_dir.filePath("print.png");
    QVERIFY(writeFile(picture, encoded(syntheticPrint(), "PNG")));
    // Not const, because the unwritable case may point it at another folder; the paths below keep
    // to the one made here.
    QString overlays = m_dir.filePath("overlays");
    QVERIFY(QDir().mkpath(overlays));
    const QString overlay = overlays + "/print.overlay.png";
    const QString target = m_dir.filePath("target.txt");
    // Removes a link itself, not what it points to, so the target needs its own removal. Both may
    // be absent, and the results are not checked.
    QFile::remove(overlay); // from the row before
    QFile::remove(target);
    switch (OverlayPlace(place)) {
    case OverlayPlace::UnwritableFolder:
        // Permissions do not stop root; /proc/self takes no new files from anyone.
        if (::geteuid() == 0)
            overlays = "/proc/self";
        else
            QVERIFY(QFile::setPermissions(overlays, QFile::ReadOwner | QFile::ExeOwner));
        break;
    case OverlayPlace::SymlinkToFile:
        QVERIFY(writeFile(target, "keep me"));
        QVERIFY(QFile::link(target, overlay));
        break;
    // The target was removed above, so the link leads nowhere. Opening it for writing in the
    // ordinary way would create target.txt, which is what the check at the end looks for.
    case OverlayPlace::DanglingSymlink:
        QVERIFY(QFile::link(target, overlay));
        break;
    }

    const ClassifierRun run = runClassifier({"--json", "--overlay", overlays, picture});
    // Restored before the first check, because a failing check returns at once and would leave a
    // folder that neither the next row nor the final clean-up could change. The path is spelled
    // out since the variable may hold /proc/self.
    QFile::setPermissions(m_dir.filePath("overlays"),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QVERIFY(!run.crashed);
    const QList<QJsonObject> answers = run.jsonLines();
    QCOMPARE(answers.size(), 1);
    QVERIFY2(answers[0].contains("class"), run.out.constData());
    // The class was still given, as checked above; the lost overlay shows only in the exit code
    // and in one line on standard error.
    if (OverlayPlace(place) == OverlayPlace::UnwritableFolder) {
        QCOMPARE(run.exitCode, 1);
        QCOMPARE(run.errLines().size(), 1);
        QVERIFY2(run.errLines()[0].contains("cannot write the overlay"), run.err.constData());
        return;
    }
    QCOMPARE(run.exitCode, 0);
    // Loading the image below would follow a link, so only this check tells that the link has
    // given way to a real file.
    QVERIFY(!QFileInfo(overlay).isSymLink());
    QCOMPARE(QImage(overlay).size(), syntheticPrint().size());
    if (OverlayPlace(place) == OverlayPlace::SymlinkToFile) {
        QFile kept(target);
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), QByteArray("keep me"));
    } else {
        QVERIFY(!QFileInfo::exists(target));
    }
    // No temporary file is left beside it.
    QCOMPARE(QDir(m_dir.filePath("overlays")).entryList(QDir::Files | QDir::Hidden),
             QStringList{"print.overlay.png"});
}

// Runs without a GUI application, so no display is needed; QImage works without one. The .moc file
// is included because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(BadPicturesTest)
#include "tst_classify_bad_pictures.moc"
