// The bound on the pixels the window's pictures are worked on with at once: jobs given room
// in the order they ask, small pictures side by side, a picture larger than the budget
// alone, and a wait that ends early for a job no longer wanted or a program that is ending.
// And a picture job asks for room before it decodes its picture, whatever its source.

#include "PictureJob.h"
#include "PixelBudget.h"
#include "WhitePng.h"

#include <QImage>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <future>
#include <mutex>
#include <numeric>
#include <thread>
#include <vector>

using namespace fingers;
using namespace std::chrono_literals;

namespace {

// For a job that stays wanted: never unwanted.
const auto alwaysWanted = [] { return false; };

// A PNG of `size` whose pixel data is missing: its header reads, its decoding fails.
QByteArray pngCutAfterHeader(QSize size)
{
    return whitePng(size).left(33); // the signature and the IHDR chunk
}

} // namespace

class PixelBudgetTest : public QObject {
    Q_OBJECT

private slots:
    // Jobs arrive one after another, a little apart, and each holds its room for a while.
    // Wherever two pictures or more are in at once, their pixels fit in the budget.
    void roomIsGivenInTurn_data()
    {
        QTest::addColumn<int>("budget");
        QTest::addColumn<QList<int>>("pictures");
        QTest::addColumn<QList<int>>("order");
        QTest::addColumn<int>("mostAtOnce");
        QTest::newRow("small ones side by side")
            << 10 << QList<int>{3, 3, 3} << QList<int>{0, 1, 2} << 3;
        QTest::newRow("one at a time when two do not fit")
            << 10 << QList<int>{6, 6, 6} << QList<int>{0, 1, 2} << 1;
        QTest::newRow("one larger than the budget alone")
            << 10 << QList<int>{4, 4, 12, 4} << QList<int>{0, 1, 2, 3} << 2;
        // The 3 would fit beside the 6, but the 8 asked first.
        QTest::newRow("a small one does not overtake a large one")
            << 10 << QList<int>{6, 8, 3} << QList<int>{0, 1, 2} << 1;
    }
    void roomIsGivenInTurn()
    {
        QFETCH(int, budget);
        QFETCH(QList<int>, pictures);
        QFETCH(QList<int>, order);
        QFETCH(int, mostAtOnce);
        PixelBudget pixels{std::uint64_t(budget)};
        std::mutex mutex;
        QList<int> in, entered;
        int most = 0;
        int mostPixelsBesideOthers = 0;
        std::vector<std::thread> jobs;
        for (int job = 0; job < int(pictures.size()); ++job) {
            jobs.emplace_back([&, job] {
                const auto room = pixels.wait(std::uint64_t(pictures[job]), alwaysWanted);
                {
                    const std::lock_guard lock(mutex);
                    in.push_back(pictures[job]);
                    entered.push_back(job);
                    most = std::max(most, int(in.size()));
                    if (in.size() > 1)
                        mostPixelsBesideOthers = std::max(mostPixelsBesideOthers,
                                                          std::accumulate(in.begin(), in.end(), 0));
                }
                std::this_thread::sleep_for(250ms);
                const std::lock_guard lock(mutex);
                in.erase(std::find(in.begin(), in.end(), pictures[job]));
            });
            std::this_thread::sleep_for(50ms);
        }
        for (std::thread &job : jobs)
            job.join();
        QVERIFY2(mostPixelsBesideOthers <= budget,
                 qPrintable(QString::number(mostPixelsBesideOthers)));
        QCOMPARE(entered, order);
        QCOMPARE(most, mostAtOnce);
        QCOMPARE(pixels.inUse(), std::uint64_t(0));
    }

    // A job waiting for room stops waiting, without room, when it is no longer wanted or
    // the program ends; a closed budget gives no room to later jobs either.
    void waitEndsEarly_data()
    {
        QTest::addColumn<bool>("closing");
        QTest::newRow("no longer wanted") << false;
        QTest::newRow("budget closed") << true;
    }
    void waitEndsEarly()
    {
        QFETCH(bool, closing);
        PixelBudget budget(10);
        std::optional<PixelBudget::Room> held = budget.wait(10, alwaysWanted);
        QVERIFY(held);
        std::atomic_bool unwanted = false;
        auto waiting = std::async(std::launch::async, [&] {
            return budget.wait(5, [&] { return unwanted.load(); }).has_value();
        });
        QCOMPARE(waiting.wait_for(200ms), std::future_status::timeout);
        if (closing) {
            budget.close();
        } else {
            unwanted = true;
            budget.recheck();
        }
        QCOMPARE(waiting.wait_for(5s), std::future_status::ready);
        QVERIFY(!waiting.get());
        QCOMPARE(budget.inUse(), std::uint64_t(10));
        held.reset();
        QCOMPARE(budget.wait(5, alwaysWanted).has_value(), !closing);
    }

    // The job asks for room with the picture's pixel count once it is known and accepted,
    // before it decodes; refused there, it gives the picture up undecoded, as dropped and
    // not failed. A file that cannot be read, or is too large to be taken, never waits.
    void jobAsksForRoomBeforeDecoding_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<quint64>("pixels"); // asked for; 0 when it fails first
        const QByteArray cut = pngCutAfterHeader(QSize(300, 200));
        QByteArray huge = cut;
        huge.replace(16, 8, QByteArray("\0\0\x4e\x20\0\0\x4e\x20", 8)); // 20000 × 20000
        QTest::newRow("file") << "file" << cut << quint64(60'000);
        QTest::newRow("pasted image") << "image" << QByteArray() << quint64(60'000);
        QTest::newRow("decoded before") << "grey" << QByteArray() << quint64(60'000);
        QTest::newRow("empty file") << "file" << QByteArray() << quint64(0);
        QTest::newRow("too large") << "file" << huge << quint64(0);
    }
    void jobAsksForRoomBeforeDecoding()
    {
        QFETCH(QString, source);
        QFETCH(QByteArray, file);
        QFETCH(quint64, pixels);
        QTemporaryDir dir;
        PictureRequest request;
        if (source == QLatin1String("file")) {
            request.path = dir.filePath(QStringLiteral("picture.png"));
            QFile out(request.path);
            QVERIFY(out.open(QIODevice::WriteOnly));
            out.write(file);
        } else if (source == QLatin1String("image")) {
            request.image = QImage(300, 200, QImage::Format_RGB32);
            request.image.fill(Qt::white);
        } else {
            request.grey = cv::Mat(200, 300, CV_8UC1, cv::Scalar(255));
        }
        quint64 asked = 0;
        const PictureResult result = runPictureJob(request, [&](std::uint64_t count) {
            asked = count;
            return false;
        });
        QCOMPARE(asked, pixels);
        QCOMPARE(result.dropped, pixels > 0);
        QCOMPARE(result.failure.isEmpty(), pixels > 0);
    }
};

QTEST_GUILESS_MAIN(PixelBudgetTest)
#include "tst_fingers_pixel_budget.moc"
