// Computes the pattern field of every labelled print, as the program does, for the networks'
// trainer: FOLDER/labels.tsv and FOLDER/more/labels.tsv (file, class W L R A T) in, and
// OUT.tsv (file, class, person, whether a print was found, whether it was read as a photo,
// which the program calls with the photo network) with OUT.f32 (the fields, float32,
// kFieldChannels x rows x cols each, in the same order) out, on the grid of the network
// that --for names (the photo network's unless told); one OUT for each --for, in the same
// order, so that each print is read and examined once for both networks. --redrawn N
// writes instead N redrawn versions of every print (see RedrawnCard.h), each print's after
// one another, seeded by --seed.
//
//   classify_fields [--for card|photo]... [--redrawn N] [--seed S] FOLDER OUT...

#include "LargeBuffers.h"
#include "PatternField.h"
#include "PatternModel.h"
#include "PictureEvidence.h"
#include "PictureFile.h"
#include "RedrawnCard.h"
#include "UnreadablePicture.h"

#include <opencv2/core/utility.hpp>

#include <fstream>
#include <iostream>
#include <random>
#include <string>
#include <vector>

using namespace classify;

namespace {

struct Options {
    std::vector<Network> networks; // whose grids to write, each to its own OUT
    int redrawn = 0;               // versions of each print; none: the prints themselves
    unsigned seed = 20261214;
    std::string prints;
    std::vector<std::string> outs;
};

bool parse(int argc, char **argv, Options &options)
{
    std::vector<std::string> places;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--for" && i + 1 < argc) {
            const std::string network = argv[++i];
            if (network != "card" && network != "photo")
                return false;
            options.networks.push_back(network == "card" ? Network::Card : Network::Photo);
        } else if ((argument == "--redrawn" || argument == "--seed") && i + 1 < argc) {
            const unsigned long value = std::stoul(argv[++i]);
            if (argument == "--redrawn")
                options.redrawn = static_cast<int>(value);
            else
                options.seed = static_cast<unsigned>(value);
        } else if (argument.starts_with("--")) {
            return false;
        } else {
            places.push_back(argument);
        }
    }
    if (options.networks.empty())
        options.networks.push_back(Network::Photo);
    if (places.size() != 1 + options.networks.size())
        return false;
    options.prints = places[0];
    options.outs.assign(places.begin() + 1, places.end());
    return true;
}

// Cards come in tens from one person: s0024301 to s0024310 are one person's fingers.
long personOf(const std::string &file)
{
    return (std::stol(file.substr(1, 7)) - 1) / 10;
}

// Read by the program's own reader, which also tells a camera's picture from a card; a
// picture it cannot read holds no print.
cv::Mat readAsTheProgramDoes(const std::string &path, bool &photo)
{
    try {
        return loadGreyPicture(path, nullptr, &photo);
    } catch (const UnreadablePicture &e) {
        std::cerr << "classify_fields: " << path << ": " << e.what() << '\n';
        return {};
    }
}

class FieldWriter {
public:
    explicit FieldWriter(const Options &options)
        : m_redrawn(options.redrawn)
        , m_random(options.seed)
    {
        for (std::size_t i = 0; i < options.networks.size(); ++i) {
            Output &output = m_outputs.emplace_back(fieldGrid(options.networks[i]));
            output.index.open(options.outs[i] + ".tsv");
            output.fields.open(options.outs[i] + ".f32", std::ios::binary);
            output.index << "file\tclass\tperson\tfound\tphoto\n";
        }
    }

    // The fields of the prints that FOLDER/PREFIXlabels.tsv names; returns how many.
    int writeFolder(const std::string &folder, const std::string &prefix)
    {
        std::ifstream labels(folder + "/" + prefix + "labels.tsv");
        std::string file, letter;
        std::getline(labels, file);
        int count = 0;
        while (labels >> file >> letter) {
            bool photo = false;
            const cv::Mat grey = readAsTheProgramDoes(folder + "/" + prefix + file, photo);
            if (m_redrawn == 0) {
                write(prefix, file, letter, grey, photo);
                ++count;
            }
            for (int version = 0; version < m_redrawn; ++version, ++count)
                write(prefix, file, letter,
                      grey.empty() ? grey : train::redrawnCard(grey, m_random), photo);
        }
        return count;
    }

    bool good() const
    {
        for (const Output &output : m_outputs)
            if (!output.index.good() || !output.fields.good())
                return false;
        return true;
    }

private:
    struct Output {
        explicit Output(const FieldGrid &grid)
            : grid(grid)
        {
        }
        const FieldGrid &grid;
        std::ofstream index;
        std::ofstream fields;
    };

    void write(const std::string &prefix, const std::string &file, const std::string &letter,
               const cv::Mat &grey, bool photo)
    {
        const PictureEvidence seen = examinePicture(grey, photo);
        for (Output &output : m_outputs) {
            cv::Mat field = patternField(seen.evidence, output.grid);
            const bool found = !field.empty();
            if (!found) {
                const int shape[] = {1, kFieldChannels, output.grid.rows, output.grid.cols};
                field = cv::Mat(4, shape, CV_32F, cv::Scalar(0));
            }
            output.index << prefix << file << '\t' << letter << '\t' << personOf(file) << '\t'
                         << found << '\t' << seen.tip.photo << '\n';
            output.fields.write(reinterpret_cast<const char *>(field.ptr<float>()),
                                static_cast<std::streamsize>(field.total() * sizeof(float)));
        }
    }

    int m_redrawn;
    std::mt19937 m_random;
    std::vector<Output> m_outputs;
};

} // namespace

int main(int argc, char **argv)
{
    Options options;
    try {
        if (!parse(argc, argv, options)) {
            std::cerr << "usage: classify_fields [--for card|photo]... [--redrawn N] [--seed S] "
                         "FINGERPRINT_DIR OUT...\n";
            return 2;
        }
    } catch (const std::exception &) {
        std::cerr << "classify_fields: --redrawn and --seed take a number\n";
        return 2;
    }
    cv::setNumThreads(1);
    classify::train::keepLargeBuffers();
    FieldWriter writer(options);
    const int count =
        writer.writeFolder(options.prints, "") + writer.writeFolder(options.prints, "more/");
    if (count == 0 || !writer.good()) {
        std::cerr << "classify_fields: no labelled prints written from " << options.prints << "\n";
        return 1;
    }
    for (const Network network : options.networks) {
        const FieldGrid &grid = fieldGrid(network);
        std::cout << count << " fields of " << kFieldChannels << " x " << grid.rows << " x "
                  << grid.cols << "\n";
    }
    return 0;
}
