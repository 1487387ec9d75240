// Finding landmarks by name: the ranking on a few made-up records, then what a user types
// against the catalogue that ships.
#include "catalogue/landmark_search_index.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "catalogue/mars_data_manager.h"
#include "platform/resources/resource_directory.h"

namespace {

// Builds a record with a fresh random id at latitude and longitude 0. Category and type default to
// craters and Crater, so most cases give only a name and a size. The size text becomes diameterKm:
// "2000 km" gives 2000, "3000 m" gives 3, and a missing size or "bad" gives none.
MarsLandmark landmark(std::int32_t index, OptionalText feature, OptionalText size, OptionalText category = "craters",
                      OptionalText type = "Crater") {
    MarsLandmarkTexts texts;
    texts.feature = std::move(feature);
    texts.size = std::move(size);
    texts.category = std::move(category);
    texts.type = std::move(type);
    return MarsLandmark(platform::Uuid::random(), index, std::move(texts), 0, 0);
}

// Index 0, with the same text as both type and display type. The index uses only the order of this
// list, which appears as categoryPosition.
MarsCategory category(const char* type) { return MarsCategory{platform::Uuid::random(), 0, type, type}; }

// Extracts the feature names in result order, so a whole ranking can be compared in one
// expectation.
std::vector<std::string> names(const std::vector<LandmarkSearchResult>& results) {
    std::vector<std::string> out;
    for (const auto& r : results) out.push_back(r.feature);
    return out;
}

TEST(LandmarkSearchIndex, RanksExactThenPrefixThenWordPrefixThenTyposAndTiesBySize) {
    // categoryPosition is where a landmark's category text sits in the category list. Here
    // "montes" is 1 and "tholi" is 2.
    const LandmarkSearchIndex index(
        {landmark(0, "Tharsis Tholus", "158.0 km", "tholi", "Tholus"), landmark(1, "Tharsis", std::nullopt),
         landmark(2, "Tharsis Montes", "2000 km", "montes", "Mons"), landmark(3, "Sinai Tharsi", "900 km"),
         landmark(4, "Tarsis", "50 km"), landmark(5, "Tharsus", "10 km"), landmark(6, "Thars", "3000 m")},
        {category("craters"), category("montes"), category("tholi")});
    // Traced: the exact "Tharsis" comes first despite having no size. The prefix matches follow by
    // size: Montes at 2000 km before Tholus at 158 km. Last come the one-edit typos at score 40,
    // again by size: Sinai Tharsi (900), Tarsis (50), Tharsus (10).
    const std::vector<LandmarkSearchResult> found = index.search("tharsis");
    // "Thars" would need two mistakes, and seven typed letters forgive one.
    EXPECT_EQ(names(found), (std::vector<std::string>{"Tharsis", "Tharsis Montes", "Tharsis Tholus", "Sinai Tharsi",
                                                      "Tarsis", "Tharsus"}));
    // ASSERT rather than EXPECT, so the indexing below never reads past the end.
    ASSERT_EQ(found.size(), 6u);
    EXPECT_EQ(found[0].kind, LandmarkMatchKind::exact);
    EXPECT_EQ(found[1].kind, LandmarkMatchKind::prefix);
    EXPECT_EQ(found[3].kind, LandmarkMatchKind::typo);  // "tharsi" and a missing letter
    EXPECT_EQ(found[3].edits, 1);
    EXPECT_EQ(found[3].score, 40);
    EXPECT_EQ(found[1].categoryPosition, 1);
    EXPECT_EQ(found[2].categoryPosition, 2);
    EXPECT_EQ(found[2].type, "Tholus");
    EXPECT_EQ(found[1].diameterKm, 2000);
    EXPECT_EQ(found[0].diameterKm, std::nullopt);

    const std::vector<LandmarkSearchResult> thars = index.search("thars");
    // Traced for "thars": the exact "Thars" first. Then the prefix matches by size: 2000 km, 158
    // km, 10 km, and the sizeless "Tharsis" after them. Then the word prefix "Sinai Tharsi", then
    // the typo "Tarsis".
    EXPECT_EQ(names(thars), (std::vector<std::string>{"Thars", "Tharsis Montes", "Tharsis Tholus", "Tharsus", "Tharsis",
                                                      "Sinai Tharsi", "Tarsis"}));  // sizeless last among equals
    ASSERT_FALSE(thars.empty());
    EXPECT_EQ(thars[0].diameterKm, 3);  // "3000 m"

    // Each word has two neighbouring letters swapped. The total is 2 edits, not 4, so a swap
    // counts as one edit. Two edits score 30.
    const std::vector<LandmarkSearchResult> twoSwaps = index.search("thrasis thlous");
    ASSERT_EQ(twoSwaps.size(), 1u);
    EXPECT_EQ(twoSwaps[0].feature, "Tharsis Tholus");
    EXPECT_EQ(twoSwaps[0].edits, 2);
    EXPECT_EQ(twoSwaps[0].score, 30);
    // One edit with the last word still unfinished scores 35, between the two-edit 30 and the
    // one-edit whole-word 40.
    const std::vector<LandmarkSearchResult> unfinished = index.search("thrasis tho");
    ASSERT_EQ(unfinished.size(), 1u);
    EXPECT_EQ(unfinished[0].score, 35);  // one mistake, ending inside a word
    EXPECT_EQ(names(index.search("thol thar")), (std::vector<std::string>{"Tharsis Tholus"}));  // words in any order
    // The second argument caps the result count. Here the top two are kept, and a cap of 0 returns
    // nothing.
    EXPECT_EQ(names(index.search("tharsis", 2)), (std::vector<std::string>{"Tharsis", "Tharsis Montes"}));
    EXPECT_TRUE(index.search("tharsis", 0).empty());
}

TEST(LandmarkSearchIndex, EqualScoresAndSizesKeepOneOrder) {
    // Both "Bond" records tie on score and size. They come out by index, 3 before 9, although 9
    // was given first. "Bonde" (index 4) then precedes "Bondi" (index 5).
    const LandmarkSearchIndex index({landmark(9, "Bond", "10 km"), landmark(3, "Bond", "10 km"),
                                     landmark(5, "Bondi", std::nullopt), landmark(4, "Bonde", std::nullopt)},
                                    {});
    const std::vector<LandmarkSearchResult> found = index.search("bond");
    ASSERT_EQ(found.size(), 4u);
    EXPECT_EQ(found[0].index, 3);
    EXPECT_EQ(found[1].index, 9);
    EXPECT_EQ(found[2].feature, "Bonde");
    EXPECT_EQ(found[3].feature, "Bondi");
}

TEST(LandmarkSearchIndex, CategoriesAreMatchedAsTheLoaderMatchesThem) {
    // The category text in decomposed form still names the category; another case does not.
    const LandmarkSearchIndex index({landmark(0, "Alpha", "1 km", "cra\u0301ters"), landmark(1, "Alphb", "1 km", "Cráters"),
                                     landmark(2, "Alphc", "1 km", std::nullopt)},
                                    {category("montes"), category("cráters"), category("cráters")});
    const std::vector<LandmarkSearchResult> found = index.search("alp");
    ASSERT_EQ(found.size(), 3u);
    // Keyed by name, so the checks do not depend on how the three equal-scoring results are
    // ordered.
    std::map<std::string, int> positions;
    for (const auto& r : found) positions[r.feature] = r.categoryPosition;
    EXPECT_EQ(positions["Alpha"], 1);  // the first of two equal categories
    EXPECT_EQ(positions["Alphb"], -1);
    EXPECT_EQ(positions["Alphc"], -1);
}

TEST(LandmarkSearchIndex, LandmarksWithoutANameCannotBeFound) {
    // A missing name, and a name made only of dashes, leave nothing to search, so those landmarks
    // are not indexed and size() counts 1. An unreadable size keeps the landmark but gives it no
    // diameter. A default-built index finds nothing.
    const LandmarkSearchIndex index({landmark(0, std::nullopt, "5 km"), landmark(1, "---", "5 km"), landmark(2, "Gale", "bad")}, {});
    EXPECT_EQ(index.size(), 1u);
    ASSERT_EQ(index.search("gale").size(), 1u);
    EXPECT_EQ(index.search("gale")[0].diameterKm, std::nullopt);
    EXPECT_TRUE(LandmarkSearchIndex().search("gale").empty());
}

// --- The shipped catalogue -----------------------------------------------------------------

MarsDataManager& shipped() {
    // Function-local static: the shipped catalogue is loaded once per test process and shared by
    // every test below. The loader takes a function that returns the resource path.
    static MarsDataManager loader([] { return platform::ResourceDirectory(AREOLUX_TEST_RESOURCE_DIR).find("regions", "db"); });
    return loader;
}

const LandmarkSearchIndex& shippedIndex() {
    // Built once from the shared loader. Later tests only search it.
    static const LandmarkSearchIndex index(shipped());
    return index;
}

TEST(ShippedCatalogueSearch, WhatUsersTypeFindsWhatTheyMean) {
    struct Case {
        const char* typed;
        const char* first;
    };
    // Each typed text maps to the expected top result. The cases cover letter case, diacritics,
    // punctuation and breaks between words, typos, word order, and a trailing word naming the
    // feature's kind.
    const std::vector<Case> cases = {
        {"schiaparelli", "Schiaparelli"},
        {"SCHIAPARELLI", "Schiaparelli"},
        {"lowell", "Lowell"},
        {"al qahira", "Al-Qahira Vallis"},
        {"Al Qahira", "Al-Qahira Vallis"},
        {"alqahira", "Al-Qahira Vallis"},              // the break left out: one typo
        {"Olympas Mons", "Olympus Mons"},
        {"Jezzero", "Jezero"},
        {"jezero", "Jezero"},                         // before the larger "Jezero Mons": exact first
        {"jorn", "Jörn"},
        {"pulawy", "Puławy"},
        {"milankovic", "Milankovič"},
        {"von karman", "Von Kármán"},
        {"karman", "Von Kármán"},
        {"cadiz", "Cádiz"},
        {"harad", "Harad̦"},
        {"changsong", "Changsŏng"},
        {"olympia rupes", "Olympia Rupēs"},
        {"maadim", "Ma'adim Vallis"},
        {"ma’adim vallis", "Ma'adim Vallis"},
        {"hsuancheng", "Hsūanch'eng"},
        {"airy 0", "Airy-0"},
        {"e mareotis", "E. Mareotis Tholus"},
        {"iapigia", "Iapygia (Iapigia)"},
        {"marineris", "Valles Marineris"},
        {"Marinaris", "Valles Marineris"},
        {"valles marineris", "Valles Marineris"},
        {"mons oly", "Olympus Mons"},
        {"olympus", "Olympus Rupes"},                 // 1,915 km before Olympus Mons' 610 km
        {"gael", "Gale"},                             // a whole-word typo before "Galaxias …"
        {"schiaparrelli", "Schiaparelli"},
        {"schiaparely", "Schiaparelli"},
        {"lovell", "Lowell"},
        {"mari", "Mari"},
        {"gale crater", "Gale"},                      // the name and what it is
        {"Gale Crater", "Gale"},
        {"jezero crater", "Jezero"},
        {"gale cra", "Gale"},
    };
    for (const Case& c : cases) {
        const std::optional<LandmarkSearchResult> best = shippedIndex().bestMatch(c.typed);
        // If any case finds nothing, the test stops there.
        ASSERT_TRUE(best) << c.typed;
        EXPECT_EQ(best->feature, c.first) << c.typed;
    }
}

TEST(ShippedCatalogueSearch, WordPrefixesFindNamesFurtherDown) {
    const std::vector<std::string> found = names(shippedIndex().search("mari"));
    const auto marineris = std::find(found.begin(), found.end(), "Valles Marineris");
    ASSERT_NE(marineris, found.end());
    // After the names that start with "mari", before every typo match.
    for (auto it = found.begin(); it != marineris; ++it) EXPECT_TRUE(it->starts_with("Mari")) << *it;
    const auto results = shippedIndex().search("mari");
    // names() keeps result order, so Marineris's offset in found is also its offset in this second
    // search of the same text.
    EXPECT_EQ(results[static_cast<std::size_t>(marineris - found.begin())].kind, LandmarkMatchKind::wordPrefix);
}

TEST(ShippedCatalogueSearch, NonsenseFindsNothing) {
    for (const std::string typed : {"", "   ", "...", "xyzzy", "zzzz", "qqqqqqq", "12345", "jezerooooo",
                                    "olympus mons crater", "phobos", "curiosity"})
        EXPECT_TRUE(shippedIndex().search(typed).empty()) << '"' << typed << '"';
    // Inputs far longer than any name, 600 and 100000 letters, must still find nothing.
    EXPECT_TRUE(shippedIndex().search(std::string(600, 'a')).empty());
    EXPECT_TRUE(shippedIndex().search(std::string(100000, 'g')).empty());
}

TEST(ShippedCatalogueSearch, ResultsComeBestFirst) {
    for (const char* typed : {"mari", "olymp", "tharsus", "a", "valles", "gael", "hellas"}) {
        // The cap of 500 lets long result lists be checked, not just the default ten.
        const std::vector<LandmarkSearchResult> found = shippedIndex().search(typed, 500);
        ASSERT_FALSE(found.empty()) << typed;
        for (std::size_t i = 1; i < found.size(); ++i) {
            const auto& a = found[i - 1];
            const auto& b = found[i];
            ASSERT_GE(a.score, b.score) << typed << ": " << a.feature << " / " << b.feature;
            if (a.score == b.score) {
                // A missing diameter counts as -1. Among equal scores, sizeless results must
                // therefore come after every sized one.
                ASSERT_GE(a.diameterKm.value_or(-1), b.diameterKm.value_or(-1))
                    << typed << ": " << a.feature << " / " << b.feature;
            }
        }
    }
}

TEST(ShippedCatalogueSearch, EveryLandmarkIsFoundByItsNameInItsCategory) {
    MarsDataManager& catalogue = shipped();
    const std::size_t categories = catalogue.fetchCategories(MarsDataManager::categoriesStatement).size();
    std::map<std::int32_t, int> positionOf;
    // Maps each landmark index to the first category position that lists it. emplace keeps an
    // earlier position if an index appears again.
    for (std::size_t p = 0; p < categories; ++p)
        for (const MarsLandmark& l : catalogue.landmarksInCategory(static_cast<int>(p)))
            positionOf.emplace(l._index(), static_cast<int>(p));
    const std::vector<MarsLandmark>& all = catalogue.allLandmarks();
    // The shipped catalogue has 1979 landmarks. Equal size with the index means every one of them
    // has a searchable name, which makes the dereference of _feature() below well defined.
    ASSERT_EQ(all.size(), 1979u);
    EXPECT_EQ(shippedIndex().size(), all.size());
    for (const MarsLandmark& l : all) {
        const std::vector<LandmarkSearchResult> found = shippedIndex().search(*l._feature(), 10);
        // Found by index rather than by taking the first result, since several landmarks may share
        // a name and an exact score of 100.
        const auto self = std::find_if(found.begin(), found.end(), [&](const auto& r) { return r.index == l._index(); });
        ASSERT_NE(self, found.end()) << *l._feature();
        EXPECT_EQ(self->kind, LandmarkMatchKind::exact) << *l._feature();
        EXPECT_EQ(self->score, 100);
        // at() throws if the landmark belongs to no category, so such a landmark fails the test.
        EXPECT_EQ(self->categoryPosition, positionOf.at(l._index())) << *l._feature();
        EXPECT_EQ(self->category, l._category());
        EXPECT_EQ(self->type, l._type());
    }
}

}  // namespace
