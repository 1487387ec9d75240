#pragma once
// How many typing mistakes separate what was typed from the start of a name.

#include <string_view>

// Distances in edits; maxEdits + 1 stands for "further than maxEdits".
struct TypoDistance {
    int toPrefix;      // to the closest prefix of the text
    int toWholeWords;  // to the closest prefix that ends where a word ends (before a space or at the end)
};

// The optimal-string-alignment distance (Damerau–Levenshtein where an adjacent transposition,
// "ei" for "ie", is one edit and no substring is edited twice) between `typed` and the prefixes
// of `text`, when it is at most `maxEdits`. "gael" is 1 from "galaxias" (via "gal") and 1 from
// "gale" as a whole word; "olympas" is 1 from "olympus mons" (via the word "olympus").
// Costs about (maxEdits·2 + 1) cells per typed code point, and stops at the first typed code point
// after which no prefix of `text` can be within `maxEdits`. `typed` longer than maxTypedLength
// code points, or maxEdits above maxEditsBound, is never within reach.
TypoDistance prefixTypoDistance(std::u32string_view typed, std::u32string_view text, int maxEdits);

inline constexpr std::size_t maxTypedLength = 128;
inline constexpr int maxEditsBound = 8;
