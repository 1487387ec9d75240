#include <gtest/gtest.h>

#include <cmath>

#include "landmark_picture.h"

using namespace assets;

namespace {

// A map whose red channel is the east longitude / 360 and green the (latitude + 90) / 180.
ColourMap positionMap() {
    ColourMap map{720, 360, {}};
    map.rgb.resize(std::size_t(map.width) * map.height * 3);
    for (int r = 0; r < map.height; ++r)
        for (int c = 0; c < map.width; ++c) {
            const double lon = (c + 0.5) / 2.0, lat = 90.0 - (r + 0.5) / 2.0;
            unsigned char* p = &map.rgb[(std::size_t(r) * map.width + c) * 3];
            p[0] = static_cast<unsigned char>(lon / 360.0 * 255.0 + 0.5);
            p[1] = static_cast<unsigned char>((lat + 90.0) / 180.0 * 255.0 + 0.5);
            p[2] = 0;
        }
    return map;
}

}  // namespace

TEST(LandmarkPicture, IsCentredOnTheFeatureWithItsRingAtTheExtent) {
    const ScaleCaptions captions = renderScaleCaptions();
    const Canvas picture = renderLandmarkPicture(positionMap(), captions, 20.0, 100.0, 600.0);
    ASSERT_EQ(picture.width(), 640);
    ASSERT_EQ(picture.height(), 320);
    const Rgb centre = picture.pixel(320, 160);
    EXPECT_NEAR(centre.r * 360.0, 100.0, 1.5);
    EXPECT_NEAR(centre.g * 180.0 - 90.0, 20.0, 1.5);
    // North is up and east to the right.
    EXPECT_GT(picture.pixel(320, 40).g, centre.g);
    EXPECT_GT(picture.pixel(600, 160).r, centre.r);
    // Field 1800 km over 640 px: the 600 km ring lies about 107 px from the centre.
    const double ringPx = std::sin(300.0 / 3389.5) * 3389.5 / (1800.0 / 640.0);
    float ringBlue = 0;  // the white stroke over a map without blue
    for (int dx = -1; dx <= 1; ++dx) ringBlue = std::max(ringBlue, picture.pixel(320 + int(ringPx) + dx, 160).b);
    EXPECT_GT(ringBlue, 0.7f);
    EXPECT_LT(picture.pixel(320 + int(ringPx) + 8, 160).b, 0.1f);
}

TEST(LandmarkPicture, FieldScaleBarAndPictureNames) {
    EXPECT_DOUBLE_EQ(fieldOfViewKm(0), 300.0);
    EXPECT_DOUBLE_EQ(fieldOfViewKm(50), 300.0);
    EXPECT_DOUBLE_EQ(fieldOfViewKm(154), 462.0);
    EXPECT_EQ(niceScaleLengthKm(130), 100);
    EXPECT_EQ(niceScaleLengthKm(0.3), 1);
    EXPECT_EQ(niceScaleLengthKm(4999), 2000);
    EXPECT_TRUE(isSafePictureName("gale.jpg"));
    EXPECT_TRUE(isSafePictureName("valles-marineris.jpg"));
    for (const char* bad : {"../x.jpg", "a/b.jpg", ".jpg", "Gale.jpg", "gale.png", "-rf.jpg", "x y.jpg"})
        EXPECT_FALSE(isSafePictureName(bad)) << bad;
}
