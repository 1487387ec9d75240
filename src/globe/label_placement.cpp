/*
 * Holds the fixed table of where each label band lies and hands it out by reference.
 * MarsScene::showLabels walks the rows in order, and a row's position is also its key into the
 * labels.csv names (file row number minus one). Each row gives the image name, the band height,
 * which of the two radii to use, the polar parameter d and the turn e about Y. For example, row 1
 * {"label1", 0.9, inner, -105, 0} puts a 0.9-high band at polar angle 105°, which is 15° south of
 * the equator, at radius 8.08 with no turn. Because the table is a std::array of
 * labelPlacementCount, a 57th row fails to compile. Any rows left out would be value-initialized,
 * with a null image name.
 */
#include "globe/label_placement.h"

namespace globe {

namespace {

// Hand-placed over the map: each band follows the curve of its place names.
constexpr std::array<LabelPlacement, labelPlacementCount> placements{{
    {"label0", 0.8f, LabelRadius::inner, -130, -25},
    {"label1", 0.9f, LabelRadius::inner, -105, 0},
    {"label2", 0.9f, LabelRadius::inner, -73, -2},
    {"label3", 0.9f, LabelRadius::inner, -87, -23},
    {"label4", 0.65f, LabelRadius::inner, -45, 20},
    {"label5", 0.9f, LabelRadius::inner, -115, 20},
    {"label6", 0.5f, LabelRadius::inner, -145, 20},
    {"label7", 0.8f, LabelRadius::inner, -130, 45},
    {"label8", 0.9f, LabelRadius::inner, -65, 65},
    {"label9", 0.9f, LabelRadius::inner, -35, 55},
    {"label10", 0.9f, LabelRadius::inner, -60, 110},
    {"label11", 0.7f, LabelRadius::inner, -45, 90},
    {"label12", 0.65f, LabelRadius::inner, -126, 112},
    {"label13", 0.9f, LabelRadius::inner, -70, 125},
    {"label14", 0.8f, LabelRadius::inner, -54, 158},
    {"label15", 0.9f, LabelRadius::inner, -67, 160},
    {"label16", 0.9f, LabelRadius::inner, -85, 155},
    {"label17", 0.9f, LabelRadius::outer, -74, 167},
    {"label18", 0.9f, LabelRadius::inner, -90, 166},
    {"label19", 0.9f, LabelRadius::inner, -99, 158},
    {"label20", 0.9f, LabelRadius::inner, -110, 140},
    {"label21", 0.9f, LabelRadius::inner, -115, 105},
    {"label22", 0.9f, LabelRadius::inner, -94, 91},
    {"label23", 0.9f, LabelRadius::inner, -104, 168},
    {"label24", 0.9f, LabelRadius::inner, -105, 180},
    {"label25", 0.9f, LabelRadius::inner, -115, 180},
    {"label26", 0.9f, LabelRadius::inner, -110, 199},
    {"label27", 0.7f, LabelRadius::inner, -130, 200},
    {"label28", 0.7f, LabelRadius::inner, -131, 162},
    {"label29", 0.9f, LabelRadius::inner, -96, 190},
    {"label30", 0.65f, LabelRadius::inner, -140, 226},
    {"label31", 0.8f, LabelRadius::inner, -77, 205},
    {"label32", 0.7f, LabelRadius::inner, -55, 200},
    {"label33", 0.7f, LabelRadius::inner, -60, 235},
    {"label34", 0.6f, LabelRadius::inner, -45, 245},
    {"label35", 0.5f, LabelRadius::inner, -30, 260},
    {"label36", 0.85f, LabelRadius::inner, -74, 285},
    {"label37", 0.9f, LabelRadius::inner, -88, 286},
    {"label38", 0.9f, LabelRadius::inner, -93, 220},
    {"label39", 0.9f, LabelRadius::inner, -96, 260},
    {"label40", 0.6f, LabelRadius::inner, -138, 185},
    {"label35", 0.5f, LabelRadius::inner, -30, -280},
    {"label41", 0.5f, LabelRadius::inner, -125, -80},
    {"label42", 0.85f, LabelRadius::inner, -102, -35},
    {"label43", 0.85f, LabelRadius::inner, -67, -30},
    {"label44", 0.9f, LabelRadius::inner, -67, 302},
    {"label45", 0.9f, LabelRadius::inner, -100, 85},
    {"label46", 0.9f, LabelRadius::inner, -73, 88},
    {"label47", 0.9f, LabelRadius::inner, -79, 96},
    {"label48", 0.9f, LabelRadius::inner, -88, 106},
    {"label49", 0.9f, LabelRadius::outer, -93, 111},
    {"label50", 0.9f, LabelRadius::inner, -61, 177},
    {"label51", 0.9f, LabelRadius::inner, -79, 179},
    {"label52", 0.9f, LabelRadius::inner, -90, 260},
    {"label53", 0.9f, LabelRadius::outer, -85, 249},
    {"label54", 0.9f, LabelRadius::inner, -105, 39},
}};

}  // namespace

// The table has internal linkage and static storage, so the returned reference stays valid for the
// whole program. Callers index it from 0 to labelPlacementCount − 1. The e values run past ±180
// (for example −280 and 302), but they are only used as rotation angles.
const std::array<LabelPlacement, labelPlacementCount>& labelPlacements() { return placements; }

}  // namespace globe
