#pragma once
// Which way up a print lies. The pattern networks learnt prints turned by up to 25 degrees,
// and a pattern depends on which way up it lies (a loop's ridges open downwards, an arch
// bulges upwards), so a card scanned sideways or upside down would be read wrong, often
// surely, and so would a photographed card the fingertip finder, looking for a finger, left
// upside down. The turn network (FieldNetwork.h), trained on cards, reads the print's field
// on the card network's grid and tells whether it is upright or turned by a quarter, a half
// or three quarters; where it is sure, the field is turned back upright before a pattern
// network reads it.

#include "FieldNetwork.h"

namespace classify {

class TurnModel {
public:
    // network: Turn. Throws ModelUnavailable.
    TurnModel(const std::filesystem::path &file, Network network);

    // The quarter turns clockwise the print whose field (patternField's blob on the card
    // network's grid) this is lies turned by, 0 to 3; 0 also when the network is not sure.
    // Safe to call from several threads.
    int quarterTurns(const cv::Mat &field) const;

private:
    double m_threshold;
    FieldNetwork m_network;
};

// The turn network at bundledModelPath(), loaded on first use. Throws ModelUnavailable
// (again on every call) when it cannot be used.
const TurnModel &bundledTurnModel();

// The field of the print turned by `quarters` quarter turns clockwise, on the same grid: the
// blocks move and every ridge angle turns with them. A quarter turn swaps the grid's sides,
// which are cropped or padded about the middle. field: patternField's blob, or empty (which
// gives an empty field).
cv::Mat turnedField(const cv::Mat &field, int quarters);

} // namespace classify
