/*
 * Indexes named landmarks once and ranks them against typed text. The constructor folds each
 * feature name and records its word starts, a letter bitmask and an optional name-plus-type form.
 * It also precomputes each result's fields. search folds the query, then tries exact, prefix,
 * word-prefix and finally bounded typo matching on each entry, keeping only the first kind that
 * fits. Candidates are ordered by score, then size, folded name and index, and cut to the limit.
 */
#include "catalogue/landmark_search_index.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <utility>

#include "catalogue/canonical_text.h"
#include "catalogue/mars_data_manager.h"
#include "catalogue/search_folding.h"
#include "catalogue/typo_distance.h"

namespace {

constexpr int exactScore = 100;
constexpr int prefixScore = 80;
constexpr int wordPrefixScore = 60;
// One mistake in whole words; a match that ends inside a word costs 5, each further mistake 10.
constexpr int typoScore = 40;
// Longer typed text cannot be within reach of any name; longer raw input is refused before folding.
constexpr std::size_t maxTypedBytes = 4 * maxTypedLength;

// A bit per code point class for the typo prefilter: letters and digits have their own bits,
// everything else shares the rest by value.
std::uint64_t letterBit(char32_t c) {
    // 'c' sets bit 2 and '7' sets bit 33. Any other code point lands in bits 36 to 63. A shared
    // bit can only make a letter look present, so the prefilter may let extra names through but
    // never drops a name that has the letter.
    if (c >= U'a' && c <= U'z') return std::uint64_t{1} << (c - U'a');
    if (c >= U'0' && c <= U'9') return std::uint64_t{1} << (26 + (c - U'0'));
    return std::uint64_t{1} << (36 + c % 28);
}

// "47.5 km" → 47.5, "800 m" → 0.8; absent for a missing or unreadable size.
std::optional<double> diameterKm(const OptionalText& size) {
    // strtod skips leading spaces. A negative or NaN value and one above a million are refused.
    // Any unit other than "m", or none, is taken as kilometres.
    if (!size) return std::nullopt;
    const char* begin = size->c_str();
    char* end = nullptr;
    const double value = std::strtod(begin, &end);
    if (end == begin || !(value >= 0) || value > 1e6) return std::nullopt;
    std::string_view unit(end);
    while (!unit.empty() && unit.front() == ' ') unit.remove_prefix(1);
    if (unit == "m") return value / 1000;
    return value;
}

// The words of a folded text (single spaces between them), into `result`.
void splitWords(std::u32string_view folded, std::vector<std::u32string_view>& result) {
    // "gale crater" gives "gale" and "crater"; an empty text gives no words.
    result.clear();
    std::size_t start = 0;
    while (start < folded.size()) {
        std::size_t end = folded.find(U' ', start);
        if (end == std::u32string_view::npos) end = folded.size();
        result.push_back(folded.substr(start, end - start));
        start = end + 1;
    }
}

// Whether every typed word can start a different one of the name's words (any order). Names
// have a handful of words, so trying each assignment is cheap.
bool typedWordsStartNameWords(const std::vector<std::u32string_view>& typed, std::size_t next,
                              const std::vector<std::u32string_view>& name, std::uint32_t used) {
    // Backtracking: each typed word takes an unused name word it prefixes, and the `used` bitmask
    // stops a name word serving twice. Typed "cra ga" against "gale crater" pairs "cra" with
    // "crater" and "ga" with "gale", so it succeeds; typed "g g" fails against a name with one
    // g-word. Only the first 32 name words can be used.
    if (next == typed.size()) return true;
    for (std::size_t w = 0; w < name.size() && w < 32; ++w) {
        if (used & (1u << w)) continue;
        if (name[w].starts_with(typed[next]) && typedWordsStartNameWords(typed, next + 1, name, used | (1u << w)))
            return true;
    }
    return false;
}

struct Candidate {
    int score;
    double rankSize;
    std::size_t entry;
    LandmarkMatchKind kind;
    int edits;
};

}  // namespace

int LandmarkSearchIndex::maxEditsFor(std::size_t foldedLength) {
    // Up to 3 folded code points allow no typo, 4 to 7 allow one, 8 or more allow two.
    return foldedLength < 4 ? 0 : foldedLength < 8 ? 1 : 2;
}

LandmarkSearchIndex::LandmarkSearchIndex(const std::vector<MarsLandmark>& landmarks,
                                         const std::vector<MarsCategory>& categories) {
    entries_.reserve(landmarks.size());
    for (const MarsLandmark& landmark : landmarks) {
        // Landmarks without a feature name, or whose name folds to nothing, are left out of the
        // index entirely.
        if (!landmark._feature()) continue;
        Entry entry;
        entry.name = foldForSearch(*landmark._feature());
        if (entry.name.empty()) continue;
        // Word starts are stored as 16-bit offsets, so only offsets up to UINT16_MAX are recorded.
        for (std::size_t i = 0; i < entry.name.size() && i <= UINT16_MAX; ++i) {
            if (i == 0 || entry.name[i - 1] == U' ') entry.wordStarts.push_back(static_cast<std::uint16_t>(i));
            if (entry.name[i] != U' ') entry.letters |= letterBit(entry.name[i]);
        }
        LandmarkSearchResult& r = entry.result;
        r.index = landmark._index();
        r.feature = *landmark._feature();
        r.type = landmark._type();
        r.category = landmark._category();
        if (r.category) {
            // The first category whose type is canonically equal gives the position; with no match
            // categoryPosition keeps its default.
            const auto found = std::find_if(categories.begin(), categories.end(), [&](const MarsCategory& c) {
                return c._type && canonicallyEqual(*r.category, *c._type);
            });
            if (found != categories.end()) r.categoryPosition = static_cast<int>(found - categories.begin());
        }
        r.diameterKm = diameterKm(landmark._size());
        // People say what a place is after its name ("Gale crater") where the name does not.
        if (r.type) {
            const std::u32string kind = foldForSearch(*r.type);
            // Name "gale" with type "Crater" adds the form "gale" + space + folded type. A name
            // already ending in the folded type gets none.
            if (!kind.empty() && !entry.name.ends_with(kind)) entry.nameAndKind = entry.name + U' ' + kind;
        }
        // An unknown size ranks as -1, below any real size, which is never negative.
        entry.rankSize = r.diameterKm.value_or(-1);
        entries_.push_back(std::move(entry));
    }
}

LandmarkSearchIndex::LandmarkSearchIndex(MarsDataManager& catalogue)
    : LandmarkSearchIndex(catalogue.allLandmarks(), catalogue.fetchCategories(MarsDataManager::categoriesStatement)) {}

// Returns up to `limit` results, best first. A zero limit, overlong input or an empty or overlong
// folded query gives no results.
std::vector<LandmarkSearchResult> LandmarkSearchIndex::search(std::string_view typed, std::size_t limit) const {
    if (limit == 0 || typed.size() > maxTypedBytes) return {};
    const std::u32string query = foldForSearch(typed);
    if (query.empty() || query.size() > maxTypedLength) return {};
    std::vector<std::u32string_view> queryWords;
    splitWords(query, queryWords);
    const int maxEdits = maxEditsFor(query.size());
    std::vector<char32_t> queryLetters;  // for the prefilter, spaces left out
    for (char32_t c : query)
        if (c != U' ') queryLetters.push_back(c);

    std::vector<Candidate> found;
    std::vector<std::u32string_view> nameWords;
    for (std::size_t e = 0; e < entries_.size(); ++e) {
        const Entry& entry = entries_[e];
        const std::u32string_view name = entry.name;
        if (name == query) {
            found.push_back({exactScore, entry.rankSize, e, LandmarkMatchKind::exact, 0});
            continue;
        }
        if (name.starts_with(query)) {
            found.push_back({prefixScore, entry.rankSize, e, LandmarkMatchKind::prefix, 0});
            continue;
        }
        // Only needed when the query is longer than the name: anything shorter that prefixes
        // nameAndKind also prefixes the name, and is caught just above. Matching the whole "name
        // type" form scores as exact, a part of it as prefix.
        if (query.size() > name.size() && entry.nameAndKind.starts_with(query)) {
            const bool whole = query.size() == entry.nameAndKind.size();
            found.push_back({whole ? exactScore : prefixScore, entry.rankSize, e,
                             whole ? LandmarkMatchKind::exact : LandmarkMatchKind::prefix, 0});
            continue;
        }
        // More typed words than the name has cannot each take a different name word.
        if (queryWords.size() <= entry.wordStarts.size()) {
            splitWords(name, nameWords);
            if (typedWordsStartNameWords(queryWords, 0, nameWords, 0)) {
                found.push_back({wordPrefixScore, entry.rankSize, e, LandmarkMatchKind::wordPrefix, 0});
                continue;
            }
        }
        // Short queries allow no typos, so the remaining cases end here.
        if (maxEdits == 0) continue;
        // Each typed letter the name lacks altogether needs an edit of its own.
        int missing = 0;
        for (char32_t c : queryLetters)
            if (!(entry.letters & letterBit(c)) && ++missing > maxEdits) break;
        if (missing > maxEdits) continue;
        int bestScore = 0, bestEdits = 0;
        for (std::uint16_t start : entry.wordStarts) {
            const std::u32string_view rest = name.substr(start);
            // Word starts ascend, so each later rest is shorter and can only fall further short.
            if (rest.size() + static_cast<std::size_t>(maxEdits) < query.size()) break;  // later words are shorter
            const TypoDistance d = prefixTypoDistance(query, rest, maxEdits);
            for (const auto& [edits, penalty] : {std::pair{d.toWholeWords, 0}, std::pair{d.toPrefix, 5}}) {
                // With edits 1 a whole-word match scores 40 and a match ending mid-word 35; with
                // edits 2 they score 30 and 25. The best over all word starts wins.
                const int score = typoScore - 10 * (edits - 1) - penalty;
                if (edits <= maxEdits && score > bestScore) {
                    bestScore = score;
                    bestEdits = edits;
                }
            }
            // Stops scanning word starts once a start reaches typoScore.
            if (bestScore == typoScore) break;
        }
        if (bestScore > 0) found.push_back({bestScore, entry.rankSize, e, LandmarkMatchKind::typo, bestEdits});
    }

    // Higher score first, then the larger size, then folded name in code point order, then
    // catalogue index. This ordering makes equal-scoring results come out in a fixed order.
    auto better = [this](const Candidate& a, const Candidate& b) {
        if (a.score != b.score) return a.score > b.score;
        if (a.rankSize != b.rankSize) return a.rankSize > b.rankSize;
        const Entry& x = entries_[a.entry];
        const Entry& y = entries_[b.entry];
        if (x.name != y.name) return x.name < y.name;
        return x.result.index < y.result.index;
    };
    const std::size_t kept = std::min(limit, found.size());
    // Only the first `kept` candidates are sorted; the rest are discarded. With 12 found and limit
    // 5, the top 5 come back in order.
    std::partial_sort(found.begin(), found.begin() + static_cast<std::ptrdiff_t>(kept), found.end(), better);

    std::vector<LandmarkSearchResult> results;
    results.reserve(kept);
    for (std::size_t i = 0; i < kept; ++i) {
        // The precomputed result is copied and given this query's kind, edit count and score.
        LandmarkSearchResult r = entries_[found[i].entry].result;
        r.kind = found[i].kind;
        r.edits = found[i].edits;
        r.score = found[i].score;
        results.push_back(std::move(r));
    }
    return results;
}

std::optional<LandmarkSearchResult> LandmarkSearchIndex::bestMatch(std::string_view typed) const {
    // A limit of 1 makes search sort only the single best candidate.
    std::vector<LandmarkSearchResult> results = search(typed, 1);
    if (results.empty()) return std::nullopt;
    return std::move(results.front());
}
