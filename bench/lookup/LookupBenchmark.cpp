// Lookup benchmarks: the program's own lookup through the real main window against the floor
// of the same work done directly (see ReadingViews.h), for a typical reading and for 1 MB and
// 32 MB files, on Qt's offscreen platform. Google Benchmark runs them, repeated and
// interleaved so that a noisy machine shifts both sides alike; medians are compared.
//
// Prints Google Benchmark's own report on stderr and, on stdout, one tab-separated row per
// figure for scripts/bench.sh: figure, program, floor, ratio, target, verdict.
//
//   lookup_benchmark [Google Benchmark flags]   the benchmarks and the summary
//   lookup_benchmark --peak=program|floor       (internal) the memory one 32 MB lookup adds
//                                               in a fresh process, in KiB

#include "FingerprintCodes.h"
#include "LongestFreeze.h"
#include "PeakMemory.h"
#include "ReadingFiles.h"
#include "ReadingViews.h"
#include "TApplication.h"
#include "Unit1.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <iostream>
#include <map>
#include <utility>
#include <vector>

namespace {

struct FileCase {
    const char *name;
    qint64 bytes;
    int firstIndex; // this case's two files are the code list's entries firstIndex and +1
};

const std::vector<FileCase> fileCases = {
    {"2KB", 2 * 1024, 1},
    {"1MB", 1024 * 1024, 3},
    {"32MB", 32 * 1024 * 1024, 5},
};
const FileCase &largeCase = fileCases.back();

// Flags that come before the command line's, so that the command line can override them.
const std::vector<const char *> defaultFlags = {
    "--benchmark_repetitions=5",
    "--benchmark_enable_random_interleaving=true",
    "--benchmark_report_aggregates_only=true",
    "--benchmark_color=false",
};

[[noreturn]] void fail(const QString &message)
{
    std::fprintf(stderr, "lookup_benchmark: %s\n", qPrintable(message));
    std::exit(1);
}

void runEventLoopFor(int milliseconds)
{
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

// Medians by benchmark name, in milliseconds, while passing the report on to the console.
class MedianCollector : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &run : runs) {
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            const bool single = run.run_type == Run::RT_Iteration && run.repetitions <= 1;
            if (!run.error_occurred && (median || single))
                m_medians[run.run_name.function_name] = run.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }

    // Negative when the benchmark did not run.
    double median(const std::string &name) const
    {
        const auto found = m_medians.find(name);
        return found == m_medians.end() ? -1 : found->second;
    }

private:
    std::map<std::string, double> m_medians;
};

void registerBenchmarks(ReadingView &program, ReadingView &floor)
{
    const std::vector<std::pair<const char *, ReadingView *>> views = {{"program", &program},
                                                                       {"floor", &floor}};
    for (const FileCase &file : fileCases) {
        for (const auto &[viewName, view] : views) {
            const std::string name = std::string("Lookup/") + file.name + "/" + viewName;
            benchmark::RegisterBenchmark(name.c_str(), [view, &file](benchmark::State &state) {
                // Every timed choice is a change: the two files of the case take turns.
                int index = file.firstIndex;
                view->choose(index);
                for (auto _ : state) {
                    index = index == file.firstIndex ? file.firstIndex + 1 : file.firstIndex;
                    view->choose(index);
                }
            })->Unit(benchmark::kMillisecond);
        }
    }
    for (const auto &[viewName, view] : views) {
        const std::string name = std::string("Freeze/") + largeCase.name + "/" + viewName;
        benchmark::RegisterBenchmark(name.c_str(),
                                     [view](benchmark::State &state) {
                                         int index = largeCase.firstIndex;
                                         view->choose(index);
                                         for (auto _ : state) {
                                             index = index == largeCase.firstIndex
                                                         ? largeCase.firstIndex + 1
                                                         : largeCase.firstIndex;
                                             state.SetIterationTime(LongestFreezeSeconds(
                                                 [view, index] { view->choose(index); }));
                                         }
                                     })
            ->UseManualTime()
            ->Iterations(2)
            ->Unit(benchmark::kMillisecond);
    }
}

// The same text must reach the box both ways, or the comparison would mean nothing.
void checkViewsAgree(ReadingView &program, ReadingView &floor, const QStringList &errors)
{
    for (const FileCase &file : fileCases) {
        program.choose(file.firstIndex);
        floor.choose(file.firstIndex);
        if (!errors.isEmpty())
            fail(QStringLiteral("the lookup failed: ") + errors.join(QLatin1Char('\n')));
        if (program.textBox().toPlainText() != floor.textBox().toPlainText())
            fail(QStringLiteral("program and floor show different text for ") +
                 QLatin1String(file.name));
    }
}

qint64 peakOfLargeLookupKib(ReadingView &view)
{
    runEventLoopFor(100);
    ResetPeakMemory();
    const qint64 before = ResidentKib();
    view.choose(largeCase.firstIndex);
    runEventLoopFor(100);
    return PeakResidentKib() - before;
}

// Runs this program again, in a fresh process, to measure one side's peak.
double peakInFreshProcessMib(const QString &side)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--peak=") + side});
    if (!process.waitForFinished(120000) || process.exitCode() != 0)
        return -1;
    const QByteArray output = process.readAllStandardOutput().trimmed();
    return output.startsWith("peak_kib=") ? output.mid(9).toDouble() / 1024 : -1;
}

QString figure(double value)
{
    return value < 0 ? QStringLiteral("-") : QString::number(value, 'f', value < 10 ? 3 : 1);
}

void printRow(const QString &name, double program, double floor, const QString &target, bool met)
{
    const bool measured = program >= 0 && floor > 0;
    const QString ratio = measured ? QString::number(program / floor, 'f', 2) : QStringLiteral("-");
    const QString verdict = !measured ? QStringLiteral("-")
                            : met     ? QStringLiteral("met")
                                      : QStringLiteral("MISSED");
    std::printf("%s\t%s\t%s\t%s\t%s\t%s\n", qUtf8Printable(name), qUtf8Printable(figure(program)),
                qUtf8Printable(figure(floor)), qUtf8Printable(ratio), qUtf8Printable(target),
                qUtf8Printable(verdict));
}

void printSummary(const MedianCollector &medians, double programPeakMib, double floorPeakMib)
{
    const auto times = [&](const std::string &prefix) {
        return std::pair{medians.median(prefix + "/program"), medians.median(prefix + "/floor")};
    };
    const auto [small, smallFloor] = times("Lookup/2KB");
    printRow(QStringLiteral("Lookup, 2 KB reading (ms)"), small, smallFloor,
             QStringLiteral("< 0.5 ms"), small < 0.5);
    for (const char *size : {"1MB", "32MB"}) {
        const auto [program, floor] = times(std::string("Lookup/") + size);
        printRow(QStringLiteral("Lookup, %1 file (ms)").arg(QLatin1String(size)), program, floor,
                 QStringLiteral("<= 1.3 x floor"), program <= 1.3 * floor);
    }
    const auto [freeze, freezeFloor] = times("Freeze/32MB");
    printRow(QStringLiteral("Longest freeze, 32MB file (ms)"), freeze, freezeFloor,
             QStringLiteral("<= floor (+5% noise)"), freeze <= 1.05 * freezeFloor);
    const double limitMib = 4.0 * double(largeCase.bytes) / (1024 * 1024);
    printRow(QStringLiteral("Memory added by a 32MB lookup (MiB)"), programPeakMib, floorPeakMib,
             QStringLiteral("< 4 x file = %1 MiB").arg(limitMib), programPeakMib < limitMib);
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");

    QString peakSide;
    std::vector<char *> arguments{argv[0]};
    for (const char *flag : defaultFlags)
        arguments.push_back(const_cast<char *>(flag));
    for (int i = 1; i < argc; ++i) {
        const QString argument = QString::fromLocal8Bit(argv[i]);
        if (argument.startsWith(QLatin1String("--peak=")))
            peakSide = argument.mid(7);
        else
            arguments.push_back(argv[i]);
    }
    int argumentCount = int(arguments.size());
    arguments.push_back(nullptr);
    benchmark::Initialize(&argumentCount, arguments.data());

    TApplication application(argumentCount, arguments.data());
    application.Initialize();
    application.Title = QStringLiteral("Tessaryn查询");
    QStringList errors;
    application.OnException = [&errors](TObject *, const QString &message) {
        errors.append(message);
    };
    Application->CreateForm(Form1);
    Form1->show();
    // A fault of the window itself is the other tests' business; only the lookup's count here.
    for (const QString &error : std::exchange(errors, {}))
        std::fprintf(stderr, "lookup_benchmark: warning: %s\n", qPrintable(error));
    ProgramView program;
    FloorView floor(*Form1->Memo_show);

    if (!peakSide.isEmpty()) {
        ReadingView &view =
            peakSide == QLatin1String("floor") ? static_cast<ReadingView &>(floor) : program;
        std::printf("peak_kib=%lld\n", peakOfLargeLookupKib(view));
        return errors.isEmpty() ? 0 : 1;
    }

    QTemporaryDir workingDirectory;
    if (!workingDirectory.isValid() || !QDir::setCurrent(workingDirectory.path()))
        fail(QStringLiteral("cannot make a working directory"));
    const QStringList codes = reading::CodeList();
    for (const FileCase &file : fileCases) {
        WriteReadingFile(codes.at(file.firstIndex), file.bytes, 0);
        WriteReadingFile(codes.at(file.firstIndex + 1), file.bytes, 1);
    }
    checkViewsAgree(program, floor, errors);

    registerBenchmarks(program, floor);
    MedianCollector medians;
    medians.SetOutputStream(&std::cerr);
    medians.SetErrorStream(&std::cerr);
    benchmark::RunSpecifiedBenchmarks(&medians);
    benchmark::Shutdown();
    if (!errors.isEmpty())
        fail(QStringLiteral("the lookup failed: ") + errors.join(QLatin1Char('\n')));

    printSummary(medians, peakInFreshProcessMib(QStringLiteral("program")),
                 peakInFreshProcessMib(QStringLiteral("floor")));
    return 0;
}
