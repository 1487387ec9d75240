#pragma once
// The lexical level of USD's text format: a cursor over the layer's text that skips white space
// and comments and reads identifiers, numbers, strings, asset paths (@…@) and prim paths (<…>).
// Every failure throws ReadError naming the line, so the reader above can stay linear.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <system_error>

#include "platform/usd/read_error.h"

namespace usd {

class UsdaText {
public:
    UsdaText(std::string_view text, int maxNesting) : text_(text), maxNesting_(maxNesting) {}

    // Skips white space, '#' comments to the end of the line and "//" or "/* */" comments.
    // Inline for the common case of a cursor already on a token: readers call it before every
    // token, often several times at the same place.
    void skipSpace() {
        if (at_ < text_.size()) {
            const char c = text_[at_];
            if (c != ' ' && c != '\n' && c != '\t' && c != '\r' && c != '#' && c != '/' && c != '\f' && c != '\v') return;
        }
        skipSpaceAndComments();
    }
    // These skip white space first.
    bool atEnd();
    char peek() {  // '\0' at the end
        skipSpace();
        return at_ < text_.size() ? text_[at_] : '\0';
    }
    bool accept(char c) {
        if (peek() != c || c == '\0') return false;
        ++at_;
        return true;
    }
    // A guess at how many numbers the array that starts here holds, from the commas before the
    // first ']' (exact for arrays of numbers and of tuples); for reserving memory.
    std::size_t arrayNumberEstimate() const;
    void expect(char c, std::string_view what);
    // True when the next identifier is exactly `word` (then consumed).
    bool acceptWord(std::string_view word);
    bool atIdentifier();
    // Letters, digits, '_', ':' and '.', not starting with a digit; bytes over 127 count as
    // letters (UTF-8 names). The view points into the text.
    std::string_view identifier(std::string_view what);

    // "…", '…', """…""" or '''…''' with C escapes; the contents.
    std::string quotedString();
    bool atQuotedString();
    // @…@ or @@@…@@@; the path between.
    std::string assetPath();
    // <…>; the path between.
    std::string primPath();

    // A decimal number, optionally signed; inf, -inf and nan as USD writes them.
    double real();
    float realAsFloat();
    // A decimal integer that fits in 32 bits.
    std::int32_t integer();

    // Skips one value of any shape: a number, identifier, string, asset (with an optional prim
    // path and layer offset after it), prim path, or a bracketed group, to the nesting limit.
    void skipValue();
    // Skips a bracketed group whose opening bracket is next.
    void skipGroup();

    // Nesting bookkeeping for the reader's own recursion (prims inside prims).
    void enter();
    void leave() { --depth_; }

    std::size_t position() const { return at_; }
    [[noreturn]] void fail(std::string_view message) const;

private:
    void skipSpaceAndComments();
    // std::from_chars at the cursor (after an optional '+'); the cursor moves past a number read.
    template <typename T>
    std::errc number(T& value);
    int lineAt(std::size_t offset) const;

    std::string_view text_;
    std::size_t at_ = 0;
    int depth_ = 0;
    int maxNesting_;
};

}  // namespace usd
