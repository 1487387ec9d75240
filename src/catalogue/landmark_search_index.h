#pragma once
// Finding a landmark by its name, over every category at once.
//
// Build one index from the loaded catalogue at start-up and ask it on every keystroke:
//
//     LandmarkSearchIndex index(MarsDataManager::shared());
//     for (const LandmarkSearchResult& r : index.search("olympas mons")) ...   // "Olympus Mons" first
//
// Matching ignores letter case, diacritics and punctuation (see foldForSearch). Results are
// ranked by how they match, then by size (larger first):
//   exact        the whole name             "lowell"    → "Lowell"                      score 100
//                or the name and its kind   "gale crater" → "Gale" (a Crater)
//   prefix       the start of the name      "al qahira" → "Al-Qahira Vallis"            score 80
//                or past it into its kind   "gale cra"  → "Gale"
//   word prefix  each typed word starts one of the name's words, in any order
//                                           "mari"      → "Valles Marineris"            score 60
//   typo         the start of the name or of one of its words within one or two typing
//                mistakes (a wrong, missing, extra or swapped letter): one from 4 typed
//                letters on, two from 8    "jezzero"   → "Jezero"
//                score 40 for one mistake and 30 for two when the match ends with a word
//                ("gael" → "Gale"), 5 less when it ends inside one ("gael" → "Galaxias Chaos")
// Equal scores and sizes fall back to the folded name, then the landmark's index, so the order
// is the same on every run. Landmarks without a name cannot be found.
//
// The index is immutable once built: search() is const and may be called from any thread.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/mars_records.h"

class MarsDataManager;

enum class LandmarkMatchKind { exact, prefix, wordPrefix, typo };

// One landmark found, with what the Find window shows and needs to select it.
struct LandmarkSearchResult {
    std::int32_t index = 0;       // the landmark's _index
    std::string feature;          // its name as stored ("Al-Qahira Vallis")
    OptionalText type;            // its feature type ("Vallis")
    OptionalText category;        // its category key ("valles")
    int categoryPosition = -1;    // that category's position in the indx-ordered list; −1: none
    std::optional<double> diameterKm;  // its size in km; absent when the catalogue gives none
    LandmarkMatchKind kind = LandmarkMatchKind::exact;
    int edits = 0;                // typing mistakes forgiven; 0 unless kind is typo
    int score = 0;                // 100, 80, 60, 40, 35, 30 or 25 (see above); higher ranks first
};

class LandmarkSearchIndex {
public:
    static constexpr std::size_t defaultLimit = 50;

    LandmarkSearchIndex() = default;  // finds nothing
    // Indexes the named landmarks; each result's category position is that of the first
    // category whose type equals (canonically) the landmark's category.
    LandmarkSearchIndex(const std::vector<MarsLandmark>& landmarks, const std::vector<MarsCategory>& categories);
    // Indexes every landmark of the catalogue (its landmark list and its category list).
    explicit LandmarkSearchIndex(MarsDataManager& catalogue);

    // The best `limit` results for what was typed (UTF-8), best first. Empty when the text has no
    // letter or digit, or is longer than any name could match (over 128 code points).
    std::vector<LandmarkSearchResult> search(std::string_view typed, std::size_t limit = defaultLimit) const;

    // The first result, if any: what a command line or a "go to" means by a name.
    std::optional<LandmarkSearchResult> bestMatch(std::string_view typed) const;

    // Landmarks in the index (the named ones).
    std::size_t size() const { return entries_.size(); }

    // Typing mistakes forgiven for a folded text of this many code points: 0 below 4, 1 below 8,
    // else 2.
    static int maxEditsFor(std::size_t foldedLength);

private:
    struct Entry {
        std::u32string name;                 // folded
        std::u32string nameAndKind;          // folded name, a space, folded type ("gale crater")
        std::vector<std::uint16_t> wordStarts;  // offsets of each word in `name`, the first 0
        std::uint64_t letters = 0;           // letterBit of every code point in `name`
        double rankSize = -1;                // km; −1 ranks names without a size last
        LandmarkSearchResult result;         // everything but the match fields
    };
    std::vector<Entry> entries_;
};
