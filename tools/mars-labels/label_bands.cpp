/*
 * Holds the fixed table of label-band placements and the geometry derived from one band.
 * labelBands builds the table once, on first call, into a function-local static, so every caller
 * gets the same vector. bandCentre turns a band's d and e into a latitude and longitude, and
 * bandAspect turns its radius, height and d into a width-to-height ratio.
 */
#include "label_bands.h"

#include <cmath>
#include <numbers>

namespace assets {

const std::vector<LabelBand>& labelBands() {
    // rr sets a few bands slightly further out than the rest.
    constexpr double r = 8.08, rr = 8.09;
    // Static initialization runs once, even when the first calls come from several threads at the
    // same time.
    static const std::vector<LabelBand> bands = [] {
        const struct { int image; double h, radius, d, e; } rows[] = {
            {0, 0.8, r, -130, -25},   {1, 0.9, r, -105, 0},     {2, 0.9, r, -73, -2},
            {3, 0.9, r, -87, -23},    {4, 0.65, r, -45, 20},    {5, 0.9, r, -115, 20},
            {6, 0.5, r, -145, 20},    {7, 0.8, r, -130, 45},    {8, 0.9, r, -65, 65},
            {9, 0.9, r, -35, 55},     {10, 0.9, r, -60, 110},   {11, 0.7, r, -45, 90},
            {12, 0.65, r, -126, 112}, {13, 0.9, r, -70, 125},   {14, 0.8, r, -54, 158},
            {15, 0.9, r, -67, 160},   {16, 0.9, r, -85, 155},   {17, 0.9, rr, -74, 167},
            {18, 0.9, r, -90, 166},   {19, 0.9, r, -99, 158},   {20, 0.9, r, -110, 140},
            {21, 0.9, r, -115, 105},  {22, 0.9, r, -94, 91},    {23, 0.9, r, -104, 168},
            {24, 0.9, r, -105, 180},  {25, 0.9, r, -115, 180},  {26, 0.9, r, -110, 199},
            {27, 0.7, r, -130, 200},  {28, 0.7, r, -131, 162},  {29, 0.9, r, -96, 190},
            {30, 0.65, r, -140, 226}, {31, 0.8, r, -77, 205},   {32, 0.7, r, -55, 200},
            {33, 0.7, r, -60, 235},   {34, 0.6, r, -45, 245},   {35, 0.5, r, -30, 260},
            {36, 0.85, r, -74, 285},  {37, 0.9, r, -88, 286},   {38, 0.9, r, -93, 220},
            {39, 0.9, r, -96, 260},   {40, 0.6, r, -138, 185},  {35, 0.5, r, -30, -280},
            {41, 0.5, r, -125, -80},  {42, 0.85, r, -102, -35}, {43, 0.85, r, -67, -30},
            {44, 0.9, r, -67, 302},   {45, 0.9, r, -100, 85},   {46, 0.9, r, -73, 88},
            {47, 0.9, r, -79, 96},    {48, 0.9, r, -88, 106},   {49, 0.9, rr, -93, 111},
            {50, 0.9, r, -61, 177},   {51, 0.9, r, -79, 179},   {52, 0.9, r, -90, 260},
            {53, 0.9, rr, -85, 249},  {54, 0.9, r, -105, 39},
        };
        std::vector<LabelBand> out;
        // Rows are numbered in table order; image 35 appears twice, so from the second image-35
        // row onward the row number runs two ahead of the image number.
        int number = 1;
        for (const auto& row : rows)
            out.push_back({number++, "label" + std::to_string(row.image), row.h, row.radius, row.d, row.e});
        return out;
    }();
    return bands;
}

GeoPoint bandCentre(const LabelBand& band) {
    // For example, e = -280 gives fmod = -189.85, which the next line raises to 170.15.
    double longitude = std::fmod(band.e + 90.15, 360.0);
    if (longitude < 0) longitude += 360.0;
    return {90.0 + band.d, longitude};
}

double bandAspect(const LabelBand& band) {
    const double deg = std::numbers::pi / 180.0;
    // For d = -130, p = 130, so the top radius is 8.08 sin 126° ≈ 6.537 and the bottom radius is
    // 8.08 sin 135° ≈ 5.713.
    const double p = -band.d;
    const double top = band.radius * std::sin((p - 4) * deg);
    const double bottom = band.radius * std::sin((p + 5) * deg);
    // 36° is 0.2π radians; for the d = -130 band the mean radius is 6.125, giving an arc of 3.848,
    // a slant of hypot(0.8, 0.824) ≈ 1.148 and an aspect ratio of about 3.35.
    const double arc = 0.2 * std::numbers::pi * (top + bottom) / 2.0;
    const double slant = std::hypot(band.height, bottom - top);
    return arc / slant;
}

}  // namespace assets
