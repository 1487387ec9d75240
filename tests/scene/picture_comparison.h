#pragma once
// Comparing pictures that must look the same: pixels may differ where an edge or the meeting
// line of two surfaces falls a pixel or two to one side, so a pixel counts as really different
// only when no pixel within two of it in the other picture is close either.

#include <QImage>
#include <QString>

namespace scene::fixtures {

struct PictureDifference {
    int differing = 0;        // pixels with a channel more than the tolerance apart
    int differingNearby = 0;  // of those, pixels nothing within two pixels in the other matches
    int largest = 0;          // largest channel difference
    double mean = 0;          // mean of the largest channel difference per pixel
    int pixels = 0;
};

PictureDifference comparePictures(const QImage& a, const QImage& b, int tolerance = 24);

// True when the pictures look the same: at most one pixel in 400 differs beyond its
// neighbours (where crowded dots a few pixels wide meet, which one is in front can change) and
// the mean difference stays under one level.
bool lookTheSame(const PictureDifference& d);

// Writes <name>-a.png, <name>-b.png and <name>-difference.png (black: equal, blue: small,
// yellow: matched by a neighbour, red: different) under the build tree's tests folder, for review.
void writePictures(const QString& name, const QImage& a, const QImage& b);

}  // namespace scene::fixtures
