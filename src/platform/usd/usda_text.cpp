/*
 * Implements the UsdaText cursor: at_ moves forward over text_ as tokens are read, and peek and
 * the token readers skip white space and comments first, so callers never see them. Numbers go
 * through std::from_chars, strings and paths are cut out by searching for their closing delimiter,
 * and skipGroup and skipValue read over unparsed values by matching brackets. Failures throw
 * ReadError with a line number counted from the cursor, which some readers first move back to
 * where a token opened.
 */
#include "platform/usd/usda_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace usd {
namespace {

// Identifiers may not start with a digit, ':' or '.', but may contain them, so "xformOp:rotateXYZ"
// and "points.timeSamples" are single identifiers.
bool isIdentifierStart(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || static_cast<unsigned char>(c) >= 128;
}
bool isIdentifierChar(char c) { return isIdentifierStart(c) || (c >= '0' && c <= '9') || c == ':' || c == '.'; }
bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

}  // namespace

void UsdaText::skipSpaceAndComments() {
    const std::size_t n = text_.size();
    while (at_ < n) {
        const char c = text_[at_];
        if (isSpace(c)) {
            ++at_;
        } else if (c == '#' || (c == '/' && at_ + 1 < n && text_[at_ + 1] == '/')) {
            const std::size_t end = text_.find('\n', at_);
            at_ = end == std::string_view::npos ? n : end + 1;
        } else if (c == '/' && at_ + 1 < n && text_[at_ + 1] == '*') {
            const std::size_t end = text_.find("*/", at_ + 2);
            // An unclosed block comment fails rather than swallowing the rest of the layer.
            if (end == std::string_view::npos) fail("a comment that never ends");
            at_ = end + 2;
        } else {
            return;
        }
    }
}

bool UsdaText::atEnd() {
    skipSpace();
    return at_ >= text_.size();
}

std::size_t UsdaText::arrayNumberEstimate() const {
    // find yields npos when no ']' follows, and min turns that into the end of the text; one more
    // than the commas, so "[1, 2, 3]" gives 3 and "[]" gives 1.
    const std::size_t end = std::min(text_.find(']', at_), text_.size());
    return std::size_t(std::count(text_.begin() + std::ptrdiff_t(at_), text_.begin() + std::ptrdiff_t(end), ',')) + 1;
}

void UsdaText::expect(char c, std::string_view what) {
    if (!accept(c)) {
        // At the end of the text the message says so instead of naming a missing token.
        if (at_ >= text_.size()) fail(std::string("the text ends where ") + std::string(what) + " was expected");
        fail(std::string("expected ") + std::string(what));
    }
}

bool UsdaText::atIdentifier() { return isIdentifierStart(peek()); }

std::string_view UsdaText::identifier(std::string_view what) {
    if (!atIdentifier()) {
        if (at_ >= text_.size()) fail("the text ends where " + std::string(what) + " was expected");
        fail(std::string("expected ") + std::string(what));
    }
    const std::size_t start = at_;
    while (at_ < text_.size() && isIdentifierChar(text_[at_])) ++at_;
    // The view points into text_, valid only as long as the layer text is.
    return text_.substr(start, at_ - start);
}

bool UsdaText::acceptWord(std::string_view word) {
    if (!atIdentifier()) return false;
    // A match must end at a non-identifier character: "def" accepts "def Xform" but not "default".
    const std::size_t end = at_ + word.size();
    if (text_.compare(at_, word.size(), word) != 0 || (end < text_.size() && isIdentifierChar(text_[end]))) return false;
    at_ = end;
    return true;
}

bool UsdaText::atQuotedString() {
    const char c = peek();
    return c == '"' || c == '\'';
}

std::string UsdaText::quotedString() {
    const char quote = peek();
    if (quote != '"' && quote != '\'') fail("expected a quoted string");
    const std::size_t opened = at_;
    // Three equal quotes open a triple-quoted string that may span lines and closes only on three
    // quotes.
    const bool triple = text_.compare(at_, 3, std::string(3, quote)) == 0;
    at_ += triple ? 3 : 1;
    std::string out;
    while (true) {
        if (at_ >= text_.size()) {
            // The cursor goes back to the opening quote so the error names the line where the
            // string starts.
            at_ = opened;
            fail("a string that never ends");
        }
        const char c = text_[at_];
        if (c == quote && (!triple || text_.compare(at_, 3, std::string(3, quote)) == 0)) {
            at_ += triple ? 3 : 1;
            return out;
        }
        if (!triple && c == '\n') {
            at_ = opened;
            fail("a string that runs past the end of its line");
        }
        if (c == '\\' && at_ + 1 < text_.size()) {
            const char e = text_[at_ + 1];
            at_ += 2;
            switch (e) {
                case 'n': out += '\n'; break;
                case 't': out += '\t'; break;
                case 'r': out += '\r'; break;
                case '0': out += '\0'; break;
                default: out += e; break;
            }
            continue;
        }
        out += c;
        ++at_;
    }
}

std::string UsdaText::assetPath() {
    if (peek() != '@') fail("expected an asset path");
    // No escapes: the path is every byte up to the first closing delimiter, which must come before
    // the next newline.
    const bool triple = text_.compare(at_, 3, "@@@") == 0;
    const std::string_view close = triple ? "@@@" : "@";
    const std::size_t start = at_ + close.size();
    const std::size_t end = text_.find(close, start);
    const std::size_t line = text_.find('\n', start);
    if (end == std::string_view::npos || (line != std::string_view::npos && line < end)) fail("an asset path that never ends");
    at_ = end + close.size();
    return std::string(text_.substr(start, end - start));
}

std::string UsdaText::primPath() {
    if (peek() != '<') fail("expected a path in <…>");
    const std::size_t start = at_ + 1;
    const std::size_t end = text_.find('>', start);
    const std::size_t line = text_.find('\n', start);
    // The closing '>' must come before the next newline.
    if (end == std::string_view::npos || (line != std::string_view::npos && line < end)) fail("a path that never ends");
    at_ = end + 1;
    return std::string(text_.substr(start, end - start));
}

template <typename T>
std::errc UsdaText::number(T& value) {
    skipSpace();
    if (at_ >= text_.size()) fail("the text ends where a number was expected");
    // from_chars takes no leading '+', so it is stepped over; on failure the cursor stays where it
    // was.
    const char* first = text_.data() + at_ + (text_[at_] == '+' ? 1 : 0);
    const auto [end, ec] = std::from_chars(first, text_.data() + text_.size(), value);
    if (ec == std::errc()) at_ = static_cast<std::size_t>(end - text_.data());
    return ec;
}

double UsdaText::real() {
    double value = 0;
    const std::errc ec = number(value);
    if (ec == std::errc::result_out_of_range) fail("a number out of range");
    if (ec != std::errc()) fail("expected a number");
    return value;
}

float UsdaText::realAsFloat() {
    float value = 0;
    const std::errc ec = number(value);
    if (ec == std::errc::result_out_of_range) {
        // Beyond float but maybe not beyond double: a tiny number becomes 0, a huge one fails.
        const double wide = real();
        if (std::abs(wide) > std::numeric_limits<float>::max()) fail("a number out of range");
        return static_cast<float>(wide);
    }
    if (ec != std::errc()) fail("expected a number");
    return value;
}

std::int32_t UsdaText::integer() {
    std::int32_t value = 0;
    const std::errc ec = number(value);
    if (ec == std::errc::result_out_of_range) fail("an integer out of range");
    const char next = at_ < text_.size() ? text_[at_] : '\0';
    // from_chars stops at '.' or an exponent, so "1.5" would read as 1; the next character rejects
    // it.
    if (ec != std::errc() || next == '.' || next == 'e' || next == 'E') fail("expected an integer");
    return value;
}

void UsdaText::enter() {
    // depth_ counts enter calls not yet matched by leave.
    if (++depth_ > maxNesting_) fail("nested more than " + std::to_string(maxNesting_) + " levels deep");
}

void UsdaText::skipGroup() {
    const char open = peek();
    const char close = open == '(' ? ')' : open == '[' ? ']' : open == '{' ? '}' : '\0';
    if (close == '\0') fail("expected '(', '[' or '{'");
    const std::size_t opened = at_;
    enter();
    ++at_;
    // Strings, asset paths and prim paths are skipped whole so brackets inside them are not
    // counted; nested groups recurse through enter, so their depth counts against the limit too.
    while (true) {
        const char c = peek();
        if (c == close) {
            ++at_;
            leave();
            return;
        }
        switch (c) {
            // peek gives '\0' at the end; the cursor returns to the opener so the error names its
            // line.
            case '\0': at_ = opened; fail(std::string("a '") + open + "' that is never closed");
            case '(': case '[': case '{': skipGroup(); break;
            case ')': case ']': case '}': fail(std::string("a '") + c + "' where '" + close + "' was expected");
            case '"': case '\'': quotedString(); break;
            case '@': assetPath(); break;
            case '<': primPath(); break;
            default: ++at_; break;
        }
    }
}

void UsdaText::skipValue() {
    const char c = peek();
    if (c == '(' || c == '[' || c == '{') {
        skipGroup();
    } else if (c == '"' || c == '\'') {
        quotedString();
    } else if (c == '@') {
        assetPath();
        // An asset may carry a prim path and a layer offset, as in @a.usda@</Ball>(offset = 10).
        if (peek() == '<') primPath();
        if (peek() == '(') skipGroup();  // a layer offset
    } else if (c == '<') {
        primPath();
    } else if ((c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.') {
        real();
    } else if (isIdentifierStart(c)) {
        identifier("a value");
    } else if (c == '\0') {
        fail("the text ends where a value was expected");
    } else {
        fail("expected a value");
    }
}

int UsdaText::lineAt(std::size_t offset) const {
    offset = std::min(offset, text_.size());
    // Lines are 1-based: the newlines before offset plus one.
    return 1 + static_cast<int>(std::count(text_.begin(), text_.begin() + static_cast<std::ptrdiff_t>(offset), '\n'));
}

void UsdaText::fail(std::string_view message) const {
    throw ReadError("line " + std::to_string(lineAt(at_)) + ": " + std::string(message));
}

}  // namespace usd
