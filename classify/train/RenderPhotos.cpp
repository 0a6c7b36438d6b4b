// Writes photo-like versions of labelled card prints for training and testing: for each
// print named in FOLDER/labels.tsv, COUNT pictures OUT/NAME-K.jpg, and OUT/labels.tsv naming
// each with its print's class. Seeded, so the same arguments write the same pictures.
// --megapixels M makes every frame that large, the fingertip enlarged to fill its fifth to
// half of it as in a camera's close-up (the speed benchmark wants 12). --training
// draws the same pictures enlarged 1.2 to 2 times instead of 2 to 3, so frames have about
// two fifths of the pixels and thousands render in minutes; beside --megapixels, whose frame
// size sets the enlargement, it changes nothing.
//
//   classify_render_photos [--phone] [--training] [--count N] [--seed S] [--megapixels M]
//                          FOLDER OUT

#include "LargeBuffers.h"
#include "PhotoRenderer.h"

#include <opencv2/imgcodecs.hpp>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <string>

namespace {

struct Options {
    bool phone = false;
    bool training = false;
    int count = 4;
    unsigned seed = 20261214;
    double megapixels = 0;
    std::filesystem::path prints;
    std::filesystem::path out;
};

bool parse(int argc, char *argv[], Options &options)
{
    std::vector<std::string> places;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--phone") {
            options.phone = true;
        } else if (argument == "--training") {
            options.training = true;
        } else if ((argument == "--count" || argument == "--seed") && i + 1 < argc) {
            const unsigned long value = std::stoul(argv[++i]);
            if (argument == "--count")
                options.count = static_cast<int>(value);
            else
                options.seed = static_cast<unsigned>(value);
        } else if (argument == "--megapixels" && i + 1 < argc) {
            options.megapixels = std::stod(argv[++i]);
        } else if (argument.starts_with("--")) {
            return false;
        } else {
            places.push_back(argument);
        }
    }
    if (places.size() != 2 || options.count < 1 || options.megapixels < 0 ||
        options.megapixels > 100)
        return false;
    options.prints = places[0];
    options.out = places[1];
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    classify::train::keepLargeBuffers();
    Options options;
    try {
        if (!parse(argc, argv, options)) {
            std::cerr << "usage: classify_render_photos [--phone] [--training] [--count N] "
                         "[--seed S] [--megapixels M] FOLDER OUT\n";
            return 2;
        }
    } catch (const std::exception &) {
        std::cerr << "classify_render_photos: --count, --seed and --megapixels take a number\n";
        return 2;
    }
    std::ifstream labels(options.prints / "labels.tsv");
    if (!labels) {
        std::cerr << "classify_render_photos: no labels.tsv in " << options.prints << '\n';
        return 1;
    }
    std::filesystem::create_directories(options.out);
    std::ofstream written(options.out / "labels.tsv");
    written << "file\tclass\n";

    std::mt19937 random(options.seed);
    std::string file, label;
    std::getline(labels, file); // the header
    int pictures = 0;
    while (labels >> file >> label) {
        const cv::Mat print = cv::imread((options.prints / file).string(), cv::IMREAD_GRAYSCALE);
        if (print.empty()) {
            std::cerr << "classify_render_photos: cannot read " << file << '\n';
            continue;
        }
        const classify::render::PrintRelief relief = classify::render::printRelief(print);
        const std::string stem = std::filesystem::path(file).stem().string();
        for (int k = 0; k < options.count; ++k) {
            auto style = options.phone ? classify::render::randomPhoneStyle(random)
                                       : classify::render::randomPhotoStyle(random);
            style.megapixels = options.megapixels;
            if (options.training)
                style.enlargement = classify::render::trainingEnlargement(style.enlargement);
            const auto photo = classify::render::renderPhoto(relief, style);
            const std::string name = stem + '-' + std::to_string(k) + ".jpg";
            std::ofstream(options.out / name, std::ios::binary)
                .write(reinterpret_cast<const char *>(photo.jpeg.data()),
                       static_cast<std::streamsize>(photo.jpeg.size()));
            written << name << '\t' << label << '\n';
            ++pictures;
        }
    }
    std::cout << pictures << " pictures in " << options.out.string() << '\n';
    return written ? 0 : 1;
}
