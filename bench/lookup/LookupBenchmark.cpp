// Lookup benchmarks: the program's own lookup through the real main window against the floor
// of the same work done directly (see ReadingViews.h), for a typical reading and for 1 MB and
// 32 MB files, on Qt's offscreen platform. Google Benchmark runs them, repeated and
// interleaved so that a noisy machine shifts both sides alike. Each side's figure is its best
// repetition: load from elsewhere only ever adds time, so the best is the cost of the work.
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

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <map>
#include <utility>
#include <vector>

namespace {

// Errors are recorded, not shown: an error box would stop the run.
class RecordingApplication : public TApplication {
public:
    using TApplication::TApplication;
    QStringList errors;

protected:
    void ShowException(const QString &message) override { errors.append(message); }
};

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
    "--benchmark_repetitions=7",
    "--benchmark_enable_random_interleaving=true",
    "--benchmark_report_aggregates_only=true",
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

// The best repetition by benchmark name, in milliseconds, while passing the report on to the
// console.
class BestCollector : public benchmark::ConsoleReporter {
public:
    BestCollector()
        : ConsoleReporter(OO_Tabular)
    {
    }

    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &run : runs) {
            const bool best = run.run_type == Run::RT_Aggregate && run.aggregate_name == "best";
            const bool single = run.run_type == Run::RT_Iteration && run.repetitions <= 1;
            if (!run.error_occurred && (best || single))
                m_best[run.run_name.function_name] = run.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }

    // Negative when the benchmark did not run.
    double best(const std::string &name) const
    {
        const auto found = m_best.find(name);
        return found == m_best.end() ? -1 : found->second;
    }

private:
    std::map<std::string, double> m_best;
};

double fastest(const std::vector<double> &times)
{
    return *std::min_element(times.begin(), times.end());
}

benchmark::internal::Benchmark *inMilliseconds(benchmark::internal::Benchmark *benchmark)
{
    return benchmark->Unit(benchmark::kMillisecond)->ComputeStatistics("best", fastest);
}

// Every timed choice is a change: the two files of a case take turns.
int otherFile(const FileCase &file, int index)
{
    return index == file.firstIndex ? file.firstIndex + 1 : file.firstIndex;
}

void registerBenchmarks(ReadingView &program, ReadingView &floor)
{
    const std::vector<std::pair<const char *, ReadingView *>> views = {{"program", &program},
                                                                       {"floor", &floor}};
    for (const FileCase &file : fileCases) {
        for (const auto &[viewName, view] : views) {
            const std::string name = std::string("Lookup/") + file.name + "/" + viewName;
            inMilliseconds(
                benchmark::RegisterBenchmark(name.c_str(), [view, &file](benchmark::State &state) {
                    int index = file.firstIndex;
                    view->choose(index);
                    for (auto _ : state) {
                        index = otherFile(file, index);
                        view->choose(index);
                    }
                }));
        }
    }
    for (const auto &[viewName, view] : views) {
        const std::string name = std::string("Freeze/") + largeCase.name + "/" + viewName;
        inMilliseconds(
            benchmark::RegisterBenchmark(name.c_str(),
                                         [view](benchmark::State &state) {
                                             int index = largeCase.firstIndex;
                                             view->choose(index);
                                             for (auto _ : state) {
                                                 index = otherFile(largeCase, index);
                                                 state.SetIterationTime(longestFreezeSeconds(
                                                     [view, index] { view->choose(index); }));
                                             }
                                         }))
            ->UseManualTime()
            ->Iterations(1);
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
    resetPeakMemory();
    const qint64 before = residentKib();
    view.choose(largeCase.firstIndex);
    runEventLoopFor(100);
    return peakResidentKib() - before;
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

void printSummary(const BestCollector &results, double programPeakMib, double floorPeakMib)
{
    const auto times = [&](const std::string &prefix) {
        return std::pair{results.best(prefix + "/program"), results.best(prefix + "/floor")};
    };
    const auto [small, smallFloor] = times("Lookup/2KB");
    printRow(QStringLiteral("Lookup, 2 KB reading (ms, best)"), small, smallFloor,
             QStringLiteral("< 0.5 ms"), small < 0.5);
    for (const auto &[name, label] : {std::pair{"1MB", "1 MB"}, std::pair{"32MB", "32 MB"}}) {
        const auto [program, floor] = times(std::string("Lookup/") + name);
        printRow(QStringLiteral("Lookup, %1 file (ms, best)").arg(QLatin1String(label)), program,
                 floor, QStringLiteral("<= 1.3 x floor"), program <= 1.3 * floor);
    }
    const auto [freeze, freezeFloor] = times("Freeze/32MB");
    printRow(QStringLiteral("Longest freeze, 32 MB file (ms, best)"), freeze, freezeFloor,
             QStringLiteral("<= floor (+5% noise)"), freeze <= 1.05 * freezeFloor);
    const double limitMib = 4.0 * double(largeCase.bytes) / (1024 * 1024);
    printRow(QStringLiteral("Memory a 32 MB lookup adds (MiB)"), programPeakMib, floorPeakMib,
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

    RecordingApplication application(argumentCount, arguments.data());
    application.Initialize();
    application.Title = QStringLiteral("Tessaryn查询");
    QStringList &errors = application.errors;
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
    const QStringList codes = reading::codeList();
    for (const FileCase &file : fileCases) {
        writeReadingFile(codes.at(file.firstIndex), file.bytes, 0);
        writeReadingFile(codes.at(file.firstIndex + 1), file.bytes, 1);
    }
    checkViewsAgree(program, floor, errors);

    registerBenchmarks(program, floor);
    BestCollector results;
    results.SetOutputStream(&std::cerr);
    results.SetErrorStream(&std::cerr);
    benchmark::RunSpecifiedBenchmarks(&results);
    benchmark::Shutdown();
    if (!errors.isEmpty())
        fail(QStringLiteral("the lookup failed: ") + errors.join(QLatin1Char('\n')));

    printSummary(results, peakInFreshProcessMib(QStringLiteral("program")),
                 peakInFreshProcessMib(QStringLiteral("floor")));
    return 0;
}
