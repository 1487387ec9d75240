/*
 * Folds UTF-8 text into a comparison key with ICU. It applies compatibility decomposition and full
 * case folding, then makes one pass that drops combining marks and apostrophes, maps stroked and
 * ligature Latin letters to plain ones, and keeps letters and digits. Any other run of characters
 * becomes a single space, written only between two words. Names and queries compare equal only
 * when both have been folded by this function.
 */
#include "catalogue/search_folding.h"

#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

namespace {

// Latin letters that survive decomposition with their stroke, bar or ligature (after case
// folding, so only lower case is listed), as the plain letters a user types for them.
std::u32string_view plainLatin(UChar32 c) {
    // Only lower-case forms are listed because case folding runs first; an empty result means no
    // mapping.
    switch (c) {
    case U'ł': return U"l";
    case U'ø': return U"o";
    case U'đ': return U"d";
    case U'ð': return U"d";
    case U'ħ': return U"h";
    case U'ı': return U"i";
    case U'ŧ': return U"t";
    case U'ƚ': return U"l";
    case U'ɨ': return U"i";
    case U'ƀ': return U"b";
    case U'ƶ': return U"z";
    case U'ŋ': return U"ng";
    case U'æ': return U"ae";
    case U'œ': return U"oe";
    case U'þ': return U"th";
    case U'ĸ': return U"k";
    default: return {};
    }
}

bool isApostrophe(UChar32 c) {
    // Apostrophe-like characters are skipped rather than treated as breaks, so "Ma'adim" stays one
    // word.
    return c == U'\'' || c == U'\u2019' || c == U'\u2018' || c == U'\u02BC' || c == U'\u02BB' || c == U'`';
}

}  // namespace

std::u32string foldForSearch(std::string_view utf8) {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* nfkd = icu::Normalizer2::getNFKDInstance(status);
    icu::UnicodeString text = icu::UnicodeString::fromUTF8(icu::StringPiece(utf8.data(), static_cast<int32_t>(utf8.size())));
    // If the normalizer cannot be loaded or fails, the text is folded without decomposition, and
    // accented letters are then kept whole by u_isalnum.
    if (U_SUCCESS(status)) {
        icu::UnicodeString decomposed = nfkd->normalize(text, status);
        if (U_SUCCESS(status)) text = std::move(decomposed);
    }
    text.foldCase();  // after decomposition, so marks that folding adds ("İ" → "i̇") go below too

    std::u32string folded;
    folded.reserve(static_cast<std::size_t>(text.length()));
    bool pendingBreak = false;
    // The space is written only when a letter follows and something is already out, so text such
    // as "E. Mareotis" gives "e", sets the break on ". ", and "m" then writes " m".
    auto append = [&](std::u32string_view letters) {
        if (pendingBreak && !folded.empty()) folded += U' ';
        pendingBreak = false;
        folded += letters;
    };
    for (int32_t i = 0; i < text.length();) {
        const UChar32 c = text.char32At(i);
        // Advances by the code point's UTF-16 length, so a surrogate pair is read as one
        // character.
        i += U16_LENGTH(c);
        // Marks are tested before the letter checks, so they neither break a word nor appear in
        // the result.
        if (u_charType(c) == U_NON_SPACING_MARK || isApostrophe(c)) continue;
        if (const std::u32string_view plain = plainLatin(c); !plain.empty()) {
            append(plain);
        } else if (u_isalnum(c)) {
            const char32_t letter = static_cast<char32_t>(c);
            append(std::u32string_view(&letter, 1));
        } else {
            pendingBreak = true;
        }
    }
    return folded;
}
