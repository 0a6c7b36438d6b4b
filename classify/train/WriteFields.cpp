// Computes the pattern field of every labelled print, as the program does, for the network's
// trainer: FOLDER/labels.tsv and FOLDER/more/labels.tsv (file, class W L R A T) in, and
// OUT.tsv (file, class, person, whether a print was found, whether it was read as a photo,
// which the program calls with the photo network) with OUT.f32 (the fields, float32,
// kFieldChannels x kFieldRows x kFieldCols each, in the same order) out.

#include "LargeBuffers.h"
#include "PatternField.h"
#include "PictureEvidence.h"
#include "PictureFile.h"
#include "UnreadablePicture.h"

#include <opencv2/core/utility.hpp>

#include <fstream>
#include <iostream>
#include <string>

using namespace classify;

namespace {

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

int writeFolder(const std::string &folder, const std::string &prefix, std::ofstream &index,
                std::ofstream &fields)
{
    std::ifstream labels(folder + "/" + prefix + "labels.tsv");
    std::string file, letter;
    std::getline(labels, file);
    int count = 0;
    while (labels >> file >> letter) {
        bool photo = false;
        const cv::Mat grey = readAsTheProgramDoes(folder + "/" + prefix + file, photo);
        const PictureEvidence seen = examinePicture(grey, photo);
        cv::Mat field = patternField(seen.evidence);
        const bool found = !field.empty();
        if (!found) {
            const int shape[] = {1, kFieldChannels, kFieldRows, kFieldCols};
            field = cv::Mat(4, shape, CV_32F, cv::Scalar(0));
        }
        index << prefix << file << '\t' << letter << '\t' << personOf(file) << '\t' << found << '\t'
              << seen.tip.photo << '\n';
        fields.write(reinterpret_cast<const char *>(field.ptr<float>()),
                     static_cast<std::streamsize>(field.total() * sizeof(float)));
        ++count;
    }
    return count;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::cerr << "usage: classify_fields FINGERPRINT_DIR OUT\n";
        return 2;
    }
    cv::setNumThreads(1);
    classify::train::keepLargeBuffers();
    const std::string out = argv[2];
    std::ofstream index(out + ".tsv"), fields(out + ".f32", std::ios::binary);
    index << "file\tclass\tperson\tfound\tphoto\n";
    const int count =
        writeFolder(argv[1], "", index, fields) + writeFolder(argv[1], "more/", index, fields);
    if (count == 0 || !index || !fields) {
        std::cerr << "classify_fields: no labelled prints written from " << argv[1] << "\n";
        return 1;
    }
    std::cout << count << " fields of " << kFieldChannels << " x " << kFieldRows << " x "
              << kFieldCols << "\n";
    return 0;
}
