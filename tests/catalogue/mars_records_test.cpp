/*
 * Checks MarsLandmark value semantics: equality compares the id, the coordinates and the texts,
 * and an absent text differs from an empty one. 0.0 and -0.0 compare and hash alike, so equal
 * records collapse in an unordered set. Also covers the default record and random Uuid generation.
 */
#include "catalogue/mars_records.h"

#include <gtest/gtest.h>

#include <unordered_set>

namespace {

MarsLandmark gale(platform::Uuid id, double latitude) {
    MarsLandmarkTexts texts;
    texts.category = "craters";
    texts.feature = "Gale";
    return MarsLandmark(id, 634, texts, latitude, 227.81);
}

TEST(MarsLandmark, EqualityCoversEveryFieldAndPlusMinusZeroHashAlike) {
    auto id = platform::Uuid::random();
    EXPECT_EQ(gale(id, 5.37), gale(id, 5.37)) << "separately made records with equal fields";
    EXPECT_NE(gale(id, 5.37), gale(platform::Uuid::random(), 5.37));
    EXPECT_NE(gale(id, 5.37), gale(id, 5.38));

    MarsLandmarkTexts absent, empty;
    empty.feature = "";
    EXPECT_NE(MarsLandmark(id, 0, absent, 0, 0), MarsLandmark(id, 0, empty, 0, 0)) << "absent is not empty";

    EXPECT_EQ(gale(id, 0.0), gale(id, -0.0));
    EXPECT_EQ(std::hash<MarsLandmark>{}(gale(id, 0.0)), std::hash<MarsLandmark>{}(gale(id, -0.0)));

    // Two of the three records are equal, so the set keeps 2.
    std::unordered_set<MarsLandmark> set{gale(id, 1), gale(id, 1), gale(id, 2)};
    EXPECT_EQ(set.size(), 2u);
}

TEST(MarsLandmark, DefaultRecordHasNothing) {
    MarsLandmark empty;
    EXPECT_TRUE(empty.id().isNil());
    EXPECT_FALSE(empty._feature());
    EXPECT_EQ(empty._latitude(), 0);
}

TEST(Uuid, RandomIdsAreVersionFourAndDistinct) {
    std::unordered_set<platform::Uuid> ids;
    for (int i = 0; i < 1000; ++i) {
        auto u = platform::Uuid::random();
        // In the 8-4-4-4-12 text form, character 14 is the version digit.
        EXPECT_EQ(u.toString()[14], '4');
        ids.insert(u);
    }
    EXPECT_EQ(ids.size(), 1000u);
}

}  // namespace
