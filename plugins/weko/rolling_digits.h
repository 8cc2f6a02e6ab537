// Drum readouts: a column of labels that rolls smoothly from one value to the next, as the
// digit wheels of a counter do. Shared by the speed and altitude readouts.
#pragma once

#include "plugins/weko/instruments.h"

namespace Weko {

/// One wheel of a counter.
struct Drum {
    float x;              ///< centre of the labels
    float size;           ///< text height
    int index;            ///< label now in the window, 0 to count-1
    float roll;           ///< 0 to 1: how far the next label has come in from above
    int count;            ///< labels on the wheel (10 for a digit, 5 for twenty-foot steps)
    int step;             ///< value of one label (1, or 20)
    bool blankZero;       ///< a leading zero shows as nothing
    bool showNeighbours;  ///< the labels above and below show even at rest (the lowest wheel)
};

/// Draws the wheel's labels around centreY, kDrumSpacing apart, in the current colour. Clip
/// them to the readout window yourself.
void drawDrum(const FontPtr& font, const Drum& drum, float centreY);

/// Splits a non-negative reading into its wheel indices: digits[0] the lowest wheel (whose
/// labels are lowestStep apart, lowestCount of them), digits[1..] the decimal digits above it.
/// rolls[i] is how far wheel i has turned towards its next label: the lowest wheel turns all the
/// time, a higher one only while every wheel below shows its last label.
void counterWheels(double value, int lowestStep, int lowestCount, int wheels, int* digits, float* rolls);

}  // namespace Weko
