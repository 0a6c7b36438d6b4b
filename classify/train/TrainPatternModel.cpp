// Trains the learned step on a folder of labelled prints (labels.tsv: file, class W L R A T)
// and writes its weights as a C++ initialiser. The regularisation and the confidence
// threshold are chosen by stratified 5-fold cross-validation, repeated over several
// shuffles so that one lucky split does not decide, whose figures it prints; the written
// model is then fitted on every print. It learns from every view of a print that
// the analysis reads (turned, mirrored), and is scored, like the program, on their average.

#include "PatternModel.h"
#include "PrintEvidence.h"
#include "RidgeScale.h"
#include "SoftmaxTraining.h"

#include <opencv2/core/utility.hpp>
#include <opencv2/imgcodecs.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <string>

using namespace classify;

namespace {

constexpr int kFolds = 5;
constexpr std::array<unsigned, 3> kSeeds{20261214, 20261215, 20261216};
// In ascending order: on equal loss the search in main keeps the earlier, weaker penalty.
constexpr std::array kLambdas{0.01, 0.03, 0.1, 0.3, 1.0};
constexpr double kAnsweredTarget = 0.90; // share of whorls and loops the threshold answers

struct Print {
    std::string file;
    char letter = '?';
    std::vector<PrintView> views; // none when no print was found
};

// A mirror image swaps left and right loops, while whorls and arches keep their class. A and T
// both become the arch class, as does any letter not listed.
int modelClass(char letter, bool mirrored)
{
    switch (letter) {
    case 'W':
        return ModelWhorl;
    case 'L':
        return mirrored ? ModelRightLoop : ModelLeftLoop;
    case 'R':
        return mirrored ? ModelLeftLoop : ModelRightLoop;
    default:
        return ModelArch;
    }
}

Pattern truePattern(char letter)
{
    return letter == 'W'                    ? Pattern::Whorl
           : letter == 'L' || letter == 'R' ? Pattern::Loop
                                            : Pattern::Arch;
}

std::vector<Print> loadPrints(const std::string &folder)
{
    std::ifstream labels(folder + "/labels.tsv");
    std::string file, letter;
    std::getline(labels, file);
    std::vector<Print> prints;
    while (labels >> file >> letter) {
        Print print{file, letter.at(0)};
        const cv::Mat grey = cv::imread(folder + "/" + file, cv::IMREAD_GRAYSCALE);
        const WorkingPicture working = atWorkingScale(grey);
        const PrintEvidence evidence = gatherEvidence(working.image);
        // A print without a chosen area still gets an entry, with no views, because folds and
        // probabilities are matched to prints by index. It trains nothing, and score() counts it
        // as unsure.
        if (evidence.chosen >= 0)
            print.views = printViews(working.image, evidence);
        prints.push_back(print);
    }
    return prints;
}

// Each class weighs as much in training as the others together, a few arches as much
// as many whorls, so that the rare arch is not simply outvoted.
std::array<double, kModelClasses> classWeights(const std::vector<Print> &prints)
{
    std::array<int, kModelClasses> counts{};
    for (const auto &p : prints)
        counts[modelClass(p.letter, false)]++;
    std::array<double, kModelClasses> weights{};
    // Gives each class that occurs the same total over its prints. If there are 4 classes, 200
    // prints with 10 arches and 100 whorls give an arch 200 / (4 * 10) = 5 and a whorl 0.5, so
    // both classes sum to 50. A class with no prints gets 0 instead of a division by zero.
    for (int c = 0; c < kModelClasses; ++c)
        weights[c] = counts[c] ? prints.size() / (double(kModelClasses) * counts[c]) : 0;
    return weights;
}

// Turns the prints outside fold `leftOut` into training examples. Folds hold prints, not views, so
// the turned and mirrored views of one print are never split between training and held-out data.
// Folds count from 0, so a `leftOut` of -1 leaves out nothing.
std::vector<Example> examplesOf(const std::vector<Print> &prints, const std::vector<int> &fold,
                                int leftOut)
{
    // Counted over all the prints, the left-out ones too, so a class weighs the same whichever
    // fold is held out.
    const std::array<double, kModelClasses> weights = classWeights(prints);
    std::vector<Example> examples;
    for (size_t i = 0; i < prints.size(); ++i)
        if (fold[i] != leftOut) {
            const int own = modelClass(prints[i].letter, false);
            const int mirror = modelClass(prints[i].letter, true);
            for (const PrintView &view : prints[i].views) {
                examples.push_back({view.own, own, int(i), weights[own]});
                examples.push_back({view.mirrored, mirror, int(i), weights[mirror]});
            }
        }
    return examples;
}

// Out-of-fold class probabilities of every print (none for prints without a print area).
std::vector<ClassProbabilities> crossValidate(const std::vector<Print> &prints,
                                              const std::vector<int> &fold, double lambda)
{
    std::vector<ClassProbabilities> out(prints.size(), ClassProbabilities{});
    // Each fold is judged by a model fitted on the other four, so after the loop each print with
    // views has probabilities from a model that never saw it.
    for (int k = 0; k < kFolds; ++k) {
        const PatternModelWeights model = fitSoftmax(examplesOf(prints, fold, k), lambda);
        for (size_t i = 0; i < prints.size(); ++i)
            if (fold[i] == k && !prints[i].views.empty())
                out[i] = allViews(model, prints[i].views);
    }
    return out;
}

// Mean of -ln of the probability given to the true class: 0.5 adds 0.69, and the 1e-9 floor caps
// one print at about 20.7 where a zero would give infinity. Prints without views add nothing but
// still count in the divisor, which is the same for each lambda, so the comparison between lambdas
// holds.
double logLoss(const std::vector<Print> &prints, const std::vector<ClassProbabilities> &p)
{
    double loss = 0;
    for (size_t i = 0; i < prints.size(); ++i)
        if (!prints[i].views.empty())
            loss -= std::log(std::max(1e-9, p[i][modelClass(prints[i].letter, false)]));
    return loss / prints.size();
}

// Shares from 0 to 1 with different denominators: `right` is out of the whorl and loop calls made,
// `answered` out of the true whorls and loops, whether called correctly or not, and `archesKept`
// out of the true arches. If 8 of 10 whorls and loops get such a call, 6 of them correctly, and no
// arch does, `answered` is 0.8 and `right` 0.75.
struct Score {
    double right = 0, answered = 0, archesKept = 0;
};

Score score(const std::vector<Print> &prints, const std::vector<ClassProbabilities> &p,
            double threshold, bool printMatrix)
{
    std::map<char, std::array<int, 4>> matrix;
    int calls = 0, rightCalls = 0, fingers = 0, answered = 0, arches = 0, archesKept = 0;
    for (size_t i = 0; i < prints.size(); ++i) {
        const Pattern call =
            !prints[i].views.empty() ? decide(p[i], threshold).pattern : Pattern::Unsure;
        const Pattern truth = truePattern(prints[i].letter);
        // The enum value is the column, so Pattern must stay within 0 to 3 and in the order of the
        // heading printed below.
        matrix[prints[i].letter][static_cast<int>(call)]++;
        const bool letterCall = call == Pattern::Whorl || call == Pattern::Loop;
        calls += letterCall;
        rightCalls += letterCall && call == truth;
        if (truth == Pattern::Arch) {
            ++arches;
            // An arch called unsure counts as kept; only a whorl or loop call loses it.
            archesKept += !letterCall;
        } else {
            ++fingers;
            answered += letterCall;
        }
    }
    if (printMatrix) {
        std::printf("      whorl  loop  arch unsure\n");
        for (const char row : std::string("WLRAT"))
            std::printf("  %c  %5d %5d %5d %6d\n", row, matrix[row][0], matrix[row][1],
                        matrix[row][2], matrix[row][3]);
    }
    return {calls ? double(rightCalls) / calls : 0, fingers ? double(answered) / fingers : 0,
            arches ? double(archesKept) / arches : 0};
}

// The highest threshold that still answers kAnsweredTarget of the whorls and loops.
double chooseThreshold(const std::vector<Print> &prints, const std::vector<ClassProbabilities> &p)
{
    double best = 0;
    // Goes through all of 0.00 to 1.00 and keeps the last value that passes, so it does not rely
    // on the answered share falling steadily. If none passes, the result is 0. Prints without
    // views count as unanswered at each threshold.
    for (int step = 0; step <= 100; ++step) {
        const double threshold = step / 100.0;
        if (score(prints, p, threshold, false).answered >= kAnsweredTarget)
            best = threshold;
    }
    return best;
}

// Writes the members as nested braces in the order count, means, scales, one row of weights per
// class, threshold. The initialiser goes by position, so this order must match the declaration of
// PatternModelWeights.
void writeModel(const PatternModelWeights &model, const std::string &path)
{
    std::ofstream out(path);
    out << "// Written by classify_train from the labelled prints; retrain rather than edit.\n{";
    const auto row = [&out](const float *values, int count) {
        out << "{";
        for (int i = 0; i < count; ++i)
            out << (i ? "," : "") << values[i];
        out << "}";
    };
    out.precision(7);
    out << kFeatureCount << ",\n";
    row(model.mean, kFeatureCount);
    out << ",\n";
    row(model.scale, kFeatureCount);
    out << ",\n{";
    for (int c = 0; c < kModelClasses; ++c) {
        row(model.weights[c], kFeatureCount + 1);
        out << (c + 1 < kModelClasses ? ",\n" : "");
    }
    out << "},\n" << model.threshold << "}\n";
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::cerr << "usage: classify_train FINGERPRINT_DIR WEIGHTS_FILE\n";
        return 2;
    }
    cv::setNumThreads(1);
    const std::vector<Print> prints = loadPrints(argv[1]);
    if (prints.empty()) {
        std::cerr << "classify_train: no labelled prints in " << argv[1] << "\n";
        return 1;
    }
    // Stratifies by the letter, not the model class, so A and T are each spread evenly over the
    // folds although they train as one class.
    std::vector<int> labels;
    for (const auto &p : prints)
        labels.push_back(p.letter);
    // Made once and reused for each lambda, so that their losses are compared on the same splits.
    std::vector<std::vector<int>> folds;
    for (const unsigned seed : kSeeds)
        folds.push_back(stratifiedFolds(labels, kFolds, seed));

    // Every print once per shuffle: the out-of-fold calls of all shuffles pooled.
    std::vector<Print> pooled;
    // Repeats the prints in the order in which the loop below appends its results, so one index
    // serves both: with 40 prints, entry 85 is print 5 in the third shuffle.
    for (size_t r = 0; r < kSeeds.size(); ++r)
        pooled.insert(pooled.end(), prints.begin(), prints.end());
    double bestLambda = kLambdas.front(), bestLoss = 1e300;
    std::vector<ClassProbabilities> bestOutOfFold;
    for (const double lambda : kLambdas) {
        std::vector<ClassProbabilities> outOfFold;
        std::printf("lambda %.3f: cross-validated log loss", lambda);
        for (const auto &fold : folds) {
            const auto once = crossValidate(prints, fold, lambda);
            std::printf(" %.4f", logLoss(prints, once));
            outOfFold.insert(outOfFold.end(), once.begin(), once.end());
        }
        const double loss = logLoss(pooled, outOfFold);
        std::printf(", mean %.4f\n", loss);
        if (loss < bestLoss) {
            bestLoss = loss;
            bestLambda = lambda;
            // Kept so that the threshold is chosen and scored on these probabilities without
            // fitting again.
            bestOutOfFold = outOfFold;
        }
    }
    for (int step = 40; step < 100; step += 5) {
        const Score at = score(pooled, bestOutOfFold, step / 100.0, false);
        std::printf("  threshold %.2f: right %.1f%%, answered %.1f%%\n", step / 100.0,
                    100 * at.right, 100 * at.answered);
    }
    const double threshold = chooseThreshold(pooled, bestOutOfFold);
    std::printf("chosen: lambda %.3f, threshold %.2f\ncross-validated (%d-fold, %zu shuffles, "
                "calls summed over the shuffles):\n",
                bestLambda, threshold, kFolds, kSeeds.size());
    const Score cv = score(pooled, bestOutOfFold, threshold, true);
    std::printf("  whorl/loop calls right %.1f%%, whorls+loops answered %.1f%%, arches called "
                "arch or unsure %.1f%%\n",
                100 * cv.right, 100 * cv.answered, 100 * cv.archesKept);

    // With -1 left out, any of the shuffles would do here, as the fold numbers then exclude no
    // print.
    PatternModelWeights model = fitSoftmax(examplesOf(prints, folds.front(), -1), bestLambda);
    model.threshold = static_cast<float>(threshold);
    // These prints were also the training data, so the figures show how closely the model fits,
    // not how it does on new prints.
    std::vector<ClassProbabilities> own(prints.size(), ClassProbabilities{});
    for (size_t i = 0; i < prints.size(); ++i)
        if (!prints[i].views.empty())
            own[i] = allViews(model, prints[i].views);
    std::printf("the written model on the prints it was fitted to:\n");
    const Score fitted = score(prints, own, threshold, true);
    std::printf("  whorl/loop calls right %.1f%%, whorls+loops answered %.1f%%, arches called "
                "arch or unsure %.1f%%\n",
                100 * fitted.right, 100 * fitted.answered, 100 * fitted.archesKept);
    writeModel(model, argv[2]);
    return 0;
}
