// The typo distance against a plain full-table computation of the same definition.
#include "catalogue/typo_distance.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace {

// Optimal string alignment distance from `typed` to every prefix of `text`, the whole table.
std::vector<int> referenceDistances(const std::u32string& typed, const std::u32string& text) {
    // d[i][j] is the optimal string alignment distance between the first i typed characters and
    // the first j characters of text. Row 0 and column 0 count pure insertions and deletions. The
    // last row gives the distance to every prefix of text.
    const std::size_t n = typed.size(), m = text.size();
    std::vector<std::vector<int>> d(n + 1, std::vector<int>(m + 1));
    for (std::size_t i = 0; i <= n; ++i) d[i][0] = static_cast<int>(i);
    for (std::size_t j = 0; j <= m; ++j) d[0][j] = static_cast<int>(j);
    for (std::size_t i = 1; i <= n; ++i)
        for (std::size_t j = 1; j <= m; ++j) {
            // These are deletion, insertion and substitution, where a substitution costs 0 when
            // the characters match.
            d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + (typed[i - 1] != text[j - 1])});
            // Two adjacent characters typed in swapped order count as one edit, as in "gael"
            // against "gale".
            if (i > 1 && j > 1 && typed[i - 1] == text[j - 2] && typed[i - 2] == text[j - 1])
                d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
        }
    return d[n];
}

TypoDistance reference(const std::u32string& typed, const std::u32string& text, int maxEdits) {
    const std::vector<int> last = referenceDistances(typed, text);
    // maxEdits + 1 marks a distance out of reach. Since the minima start there, no reported value
    // ever exceeds it.
    TypoDistance best{maxEdits + 1, maxEdits + 1};
    for (std::size_t j = 0; j <= text.size(); ++j) {
        best.toPrefix = std::min(best.toPrefix, last[j]);
        // A prefix ends a word at the end of the text or just before a space. For "gael" against
        // "galaxias chaos", "gal" is 1 away, but the words end at 8 and 14, both beyond 1 edit, so
        // toWholeWords stays at 2.
        if (j == text.size() || text[j] == U' ') best.toWholeWords = std::min(best.toWholeWords, last[j]);
    }
    return best;
}

TEST(TypoDistance, CountsTypingMistakesAgainstTheStartOfAName) {
    struct Case {
        std::u32string typed, text;
        int maxEdits, toPrefix, toWholeWords;
    };
    // An unreachable case reports maxEdits + 1. Empty typed text matches the empty prefix at 0,
    // but no whole word.
    const std::vector<Case> cases = {
        {U"jezzero", U"jezero", 1, 1, 1},              // an extra letter
        {U"jezro", U"jezero", 1, 1, 1},                // a missing letter
        {U"olympas", U"olympus mons", 1, 1, 1},        // a wrong letter, then the rest of the name
        {U"gael", U"gale", 1, 1, 1},                   // two letters swapped
        {U"gael", U"galaxias chaos", 1, 1, 2},         // "gal" is one away, but no word ends there
        {U"schiaparely", U"schiaparelli", 2, 1, 2},
        {U"lowell", U"lowell", 1, 0, 0},
        {U"xyzzy", U"jezero", 2, 3, 3},                // out of reach: maxEdits + 1
        {U"", U"gale", 1, 0, 2},                       // nothing typed is the empty prefix, no word
    };
    for (const Case& c : cases) {
        const TypoDistance d = prefixTypoDistance(c.typed, c.text, c.maxEdits);
        EXPECT_EQ(d.toPrefix, c.toPrefix);
        EXPECT_EQ(d.toWholeWords, c.toWholeWords);
    }
}

TEST(TypoDistance, AgreesWithTheWholeTableOnRandomTexts) {
    // The fixed seed makes a failing round reproducible. The space in the alphabet makes word ends
    // occur often.
    std::mt19937 random(19);
    const std::u32string alphabet = U"abc ";
    auto text = [&](int longest) {
        std::u32string s(std::uniform_int_distribution<int>(0, longest)(random), U'a');
        for (char32_t& c : s) c = alphabet[std::uniform_int_distribution<std::size_t>(0, alphabet.size() - 1)(random)];
        return s;
    };
    for (int round = 0; round < 20000; ++round) {
        const std::u32string typed = text(9), name = text(14);
        const int maxEdits = std::uniform_int_distribution<int>(0, 3)(random);
        const TypoDistance expected = reference(typed, name, maxEdits);
        const TypoDistance found = prefixTypoDistance(typed, name, maxEdits);
        // ASSERT stops at the first disagreement and names the round and maxEdits needed to replay
        // it.
        ASSERT_EQ(found.toPrefix, expected.toPrefix) << "round " << round << " maxEdits " << maxEdits;
        ASSERT_EQ(found.toWholeWords, expected.toWholeWords) << "round " << round << " maxEdits " << maxEdits;
    }
}

TEST(TypoDistance, RefusesWhatItCannotBound) {
    const std::u32string longText(maxTypedLength + 1, U'a');
    // Typed text longer than maxTypedLength reports maxEdits + 1, here 3, even against identical
    // text.
    EXPECT_EQ(prefixTypoDistance(longText, longText, 2).toPrefix, 3);
    // A maxEdits above maxEditsBound also returns that maxEdits + 1 rather than a distance.
    EXPECT_EQ(prefixTypoDistance(U"gale", U"gale", maxEditsBound + 1).toPrefix, maxEditsBound + 2);
}

}  // namespace
