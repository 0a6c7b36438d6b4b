#pragma once

// The recognition window's icon as a PNG: Qt here has no SVG support, and a desktop
// without it needs the icon at fixed sizes.

#include <QImage>

// `size` × `size` with alpha, drawn as data/fingers/tessaryn-fingers.svg draws it: a
// fingertip whose whorl is found by a magnifier.
QImage drawFingersIcon(int size);
