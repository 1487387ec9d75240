/*
 * Compares two pictures pixel by pixel, using the largest red, green or blue difference of each
 * pair. A pixel beyond the tolerance counts as really different only if one of the two pictures
 * has no close pixel within two pixels of it in the other. lookTheSame judges the resulting
 * counts, and writePictures saves both pictures with a colour-coded map of their differences.
 */
#include "tests/scene/picture_comparison.h"

#include <QDir>

#include <algorithm>
#include <cstdlib>

namespace scene::fixtures {

namespace {

int channelDifference(const QImage& a, int x, int y, const QImage& b, int u, int v) {
    const QRgb p = a.pixel(x, y), q = b.pixel(u, v);
    // Alpha is ignored, so the result runs from 0 to 255.
    return std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)), std::abs(qBlue(p) - qBlue(q))});
}

// Whether some pixel within two of (x, y) in b is within the tolerance of a's pixel.
bool matchedNearby(const QImage& a, const QImage& b, int x, int y, int tolerance) {
    // The 5 × 5 window is clipped at b's borders, so a corner pixel has only 9 candidates.
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx) {
            const int u = x + dx, v = y + dy;
            if (u >= 0 && v >= 0 && u < b.width() && v < b.height() && channelDifference(a, x, y, b, u, v) <= tolerance) return true;
        }
    return false;
}

}  // namespace

PictureDifference comparePictures(const QImage& first, const QImage& second, int tolerance) {
    PictureDifference d;
    // Different sizes or a null first picture give the worst result. max(1, …) keeps pixels
    // nonzero, so differingNearby × 400 exceeds pixels and lookTheSame fails, and no division by
    // zero follows.
    if (first.size() != second.size() || first.isNull()) {
        d.differing = d.differingNearby = d.pixels = std::max(1, first.width() * first.height());
        d.largest = 255;
        d.mean = 255;
        return d;
    }
    // Converting both pictures to one format makes pixel() read them alike, whatever their stored
    // formats.
    const QImage a = first.convertToFormat(QImage::Format_RGB32), b = second.convertToFormat(QImage::Format_RGB32);
    double sum = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const int e = channelDifference(a, x, y, b, x, y);
            sum += e;
            d.largest = std::max(d.largest, e);
            if (e <= tolerance) continue;
            ++d.differing;
            // Both directions are checked, so a dot present in only one picture still counts.
            if (!matchedNearby(a, b, x, y, tolerance) || !matchedNearby(b, a, x, y, tolerance)) ++d.differingNearby;
        }
    d.pixels = a.width() * a.height();
    d.mean = sum / d.pixels;
    return d;
}

// For 1280 × 800 = 1,024,000 pixels, up to 2560 may differ from their neighbours, and the mean
// must stay below 1.
bool lookTheSame(const PictureDifference& d) { return d.differingNearby * 400 <= d.pixels && d.mean < 1.0; }

void writePictures(const QString& name, const QImage& first, const QImage& second) {
    const QString folder = QStringLiteral(AREOLUX_BINARY_DIR "/tests");
    QDir().mkpath(folder);
    first.save(folder + "/" + name + "-a.png");
    second.save(folder + "/" + name + "-b.png");
    // No difference map is written when the sizes differ, because there is no pixel pairing.
    if (first.size() != second.size()) return;
    const QImage a = first.convertToFormat(QImage::Format_RGB32), b = second.convertToFormat(QImage::Format_RGB32);
    QImage difference(a.size(), QImage::Format_RGB32);
    difference.fill(Qt::black);
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const int e = channelDifference(a, x, y, b, x, y);
            if (e == 0) continue;
            // Small differences are drawn in blue of brightness 60 + 8e: e = 1 gives 68 and e = 24
            // gives 252.
            if (e <= 24) difference.setPixel(x, y, qRgb(0, 0, std::min(255, 60 + 8 * e)));
            else if (matchedNearby(a, b, x, y, 24) && matchedNearby(b, a, x, y, 24)) difference.setPixel(x, y, qRgb(255, 220, 0));
            else difference.setPixel(x, y, qRgb(255, 0, 0));
        }
    difference.save(folder + "/" + name + "-difference.png");
}

}  // namespace scene::fixtures
