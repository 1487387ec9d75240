/*
 * Reads a typed latitude and longitude, or failing that a place's name, into a TypedPosition or a
 * one-sentence error. readTypedPosition trims the text, bounds its length and hands it to
 * tokenize, which cuts it into numbers, hemisphere letters, degree signs and commas, or stops at
 * the first character that fits none of these and marks the text a name. A text that tokenizes
 * fully goes to readCoordinates, which pairs the tokens into a latitude and a longitude and then
 * checks letters, signs and ranges. Names go to the caller's lookup. Every message quotes the text
 * through quoted, and typedPositionText prints a position back to two decimals.
 */
#include "marstime/typed_position.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <vector>

namespace marstime {

namespace {

// Longer texts are neither positions nor names; refusing them keeps the lookup's cost bounded.
constexpr std::size_t MAXIMUM_TEXT_BYTES = 200;
// Appended to the messages that tell the user what a position looks like.
constexpr std::string_view EXAMPLES = "such as -4.59, 137.44 or 4.59S, 137.44E";

enum class TokenKind { number, letter, degree, comma };

// One piece of the text; `text` is a view into the string tokenize was given, so a token must not
// outlive it.
struct Token {
    TokenKind kind;
    std::string_view text;     // as typed
    double value = 0;          // number: its value, sign included
    bool hasSign = false;      // number: typed with + or −
    char letter = 0;           // letter: N, S, E or W
    bool afterSpace = false;   // white space or nothing at all came before it
};

// The length of the UTF-8 sequence starting at `text[i]` and its code point; 1 and −1 for a
// byte that starts no valid sequence (it then reads as "something else").
std::pair<std::size_t, char32_t> codePointAt(std::string_view text, std::size_t i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte < 0x80) return {1, byte};
    // The lead byte's high bits give the length: 0xF0 and above means four bytes, 0xE0 three, 0xC0
    // two; bytes 0x80 to 0xBF are continuation bytes and cannot start a sequence.
    std::size_t length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 0;
    if (length == 0 || i + length > text.size()) return {1, char32_t(-1)};
    // Keeps the lead byte's payload bits. For the degree sign, bytes C2 B0, the mask is 0x7F >> 2
    // = 0x1F, which leaves 0x02; the next byte then adds 0x30 after a six-bit shift, giving 0x80 |
    // 0x30 = 0xB0.
    char32_t point = byte & (0x7F >> length);
    for (std::size_t k = 1; k < length; ++k) {
        const auto next = static_cast<unsigned char>(text[i + k]);
        // A byte that is not 10xxxxxx ends the sequence early; only the lead byte is consumed, and
        // scanning resumes at the next byte.
        if ((next & 0xC0) != 0x80) return {1, char32_t(-1)};
        point = (point << 6) | (next & 0x3F);
    }
    return {length, point};
}

bool isSpace(char32_t c) {
    // Three non-ASCII spaces count besides ASCII white space; trimmed strips the same three from
    // the end by their UTF-8 bytes.
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == 0xA0 || c == 0x2009 || c == 0x202F;
}

// The code point that ends just before `text[i]`.
char32_t codePointBefore(std::string_view text, std::size_t i) {
    // Precondition: i > 0. Steps back over at most three continuation bytes to a lead byte. If the
    // sequence found there does not end exactly at i, the bytes are malformed and the result is
    // −1.
    std::size_t start = i - 1;
    while (start > 0 && i - start < 4 && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80) --start;
    const auto [length, point] = codePointAt(text, start);
    return start + length == i ? point : char32_t(-1);
}

// A character of a word: "Nili" and "News" are words, not hemisphere letters.
bool isWordCharacter(char32_t c) {
    // Among ASCII characters only letters count, so a digit or a point beside a letter leaves it a
    // hemisphere letter: the S in both "4.59S" and "S4.59" is a letter.
    if (c < 0x80) return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    // Any other non-ASCII character counts, so an accented letter next to an N makes the N part of
    // a word.
    return !isSpace(c) && c != 0xB0 && c != 0xBA && c != 0x2212;
}

// The − sign (0x2212) starts a number just as '-' does.
bool isNumberStart(char32_t c) { return (c >= '0' && c <= '9') || c == '.' || c == '+' || c == '-' || c == 0x2212; }

// Either case maps to the upper-case letter. Anything else gives 0, which callers test as false.
char hemisphereLetter(char32_t c) {
    switch (c) {
    case 'N': case 'n': return 'N';
    case 'S': case 's': return 'S';
    case 'E': case 'e': return 'E';
    case 'W': case 'w': return 'W';
    default: return 0;
    }
}

// The typed text as an error quotes it: trimmed to a readable length at a character boundary,
// control characters shown as "?".
std::string quoted(std::string_view text) {
    // The limit is in bytes. A character is shown only if it ends within the first 60 bytes, so a
    // multibyte character is never cut in half, and the ellipsis marks where the text stops.
    constexpr std::size_t shown = 60;
    std::string out = "'";
    std::size_t i = 0;
    while (i < text.size()) {
        const auto [length, point] = codePointAt(text, i);
        if (i + length > shown) {
            out += "…";
            break;
        }
        // An invalid byte also shows as "?", so a message never carries a broken UTF-8 sequence.
        if (point < 0x20 || point == 0x7F || point == char32_t(-1)) out += '?';
        else out.append(text.substr(i, length));
        i += length;
    }
    return out + "'";
}

// The general refusal. It is used where the tokens do not form a latitude and longitude pair, and
// for a name when no lookup is given.
std::string notAPosition(std::string_view text) {
    return fmt::format("{} is not a position: expected a latitude and a longitude {}", quoted(text), EXAMPLES);
}

// Why a text is not a list of tokens, or the tokens; `isName` when it holds anything that no
// position has (then the caller may look it up).
struct Tokens {
    // Complete only when isName is false, because tokenizing a name stops at its first non-token
    // character.
    std::vector<Token> tokens;
    bool isName = false;
    // Holds the first number error only. It is ignored when isName is set.
    std::string error;
};

Tokens tokenize(std::string_view text) {
    Tokens result;
    // True at the start and after white space or a comma. Each token copies it into afterSpace,
    // which readCoordinates uses to require a separator between two numbers.
    bool space = true;
    std::size_t i = 0;
    while (i < text.size()) {
        const auto [length, point] = codePointAt(text, i);
        if (isSpace(point)) {
            space = true;
            i += length;
            continue;
        }
        Token token{TokenKind::comma, text.substr(i, length)};
        token.afterSpace = space;
        space = false;
        if (point == ',') {
            token.kind = TokenKind::comma;
            space = true;  // a comma separates as well as a space does
        } else if (point == 0xB0 || point == 0xBA) {  // degree sign, and the ordinal sign typed for it
            token.kind = TokenKind::degree;
        } else if (const char letter = hemisphereLetter(point);
                   letter && !(i > 0 && isWordCharacter(codePointBefore(text, i))) &&
                   !(i + 1 < text.size() && isWordCharacter(codePointAt(text, i + 1).second))) {
            // A hemisphere letter only when neither neighbour is a word character. The next code
            // point is read from i + 1, which works because the letter is a single byte.
            token.kind = TokenKind::letter;
            token.letter = letter;
        } else if (isNumberStart(point)) {
            // A number is an optional sign ('+', '-' or the three-byte −) followed by a run of
            // digits and points. from_chars reads only the unsigned part, so "−4.59" gives 4.59,
            // which is negated below.
            token.kind = TokenKind::number;
            std::size_t end = i;
            bool negative = false;
            // Tested on the raw byte. The − sign's first byte matches neither, so it falls to the
            // next branch, which skips all of its bytes.
            if (text[end] == '+' || text[end] == '-') {
                token.hasSign = true;
                negative = text[end] == '-';
                ++end;
            } else if (point == 0x2212) {
                token.hasSign = negative = true;
                end += length;
            }
            // The run takes every digit and point. "1.2.3" is therefore taken whole and fails the
            // full-length check, rather than splitting into two numbers.
            const std::size_t digits = end;
            while (end < text.size() && ((text[end] >= '0' && text[end] <= '9') || text[end] == '.')) ++end;
            const std::string_view number = text.substr(digits, end - digits);
            token.text = text.substr(i, end - i);
            double value = 0;
            const auto [stop, error] =
                std::from_chars(number.data(), number.data() + number.size(), value, std::chars_format::fixed);
            // A broken number is reported unless a later character makes the text a name.
            if (number.empty() || number == "." || error == std::errc::invalid_argument ||
                stop != number.data() + number.size()) {
                // A lone "-" or "." leaves the number empty or just a point, and lands here too.
                if (result.error.empty()) result.error = fmt::format("{} is not a number", quoted(token.text));
            } else if (error == std::errc::result_out_of_range || !std::isfinite(value)) {
                if (result.error.empty())
                    result.error = fmt::format("{} is far beyond any latitude or longitude", quoted(token.text));
            }
            token.value = negative ? -value : value;
            result.tokens.push_back(token);
            // Resumes after the number's last byte. The common push and step at the loop's end are
            // skipped, because this token spans the whole number, not one code point.
            i = end;
            continue;
        } else {
            // Any other character makes the whole text a name: "Airy-0" stops at the A. Tokens and
            // any number error gathered so far are left in the result.
            result.isName = true;
            return result;
        }
        // Commas, degree signs and letters are one code point each, so the step is that code
        // point's length.
        result.tokens.push_back(token);
        i += length;
    }
    return result;
}

// One value as readCoordinates gathers it. `number` keeps the typed text, sign included, for
// messages; `letter` is 0 when no letter was given.
struct Coordinate {
    double value = 0;
    bool hasSign = false;
    char letter = 0;
    std::string_view number;
};

bool isLatitudeLetter(char c) { return c == 'N' || c == 'S'; }
bool isLongitudeLetter(char c) { return c == 'E' || c == 'W'; }

// The first token decides the shape for both values: either letter then number, or number, an
// optional degree sign and an optional letter. At most one comma is allowed, and only between the
// two values.
std::variant<TypedPosition, std::string> readCoordinates(std::string_view text, const std::vector<Token>& tokens) {
    std::vector<Coordinate> coordinates;
    const bool lettersFirst = !tokens.empty() && tokens.front().kind == TokenKind::letter;
    bool comma = false;
    std::size_t i = 0;
    const auto at = [&](TokenKind kind) { return i < tokens.size() && tokens[i].kind == kind; };
    const auto moreThanTwo = [&] {
        return fmt::format("{} has more than two values; a position is a latitude and a longitude", quoted(text));
    };
    while (i < tokens.size()) {
        if (coordinates.size() == 2) {
            // A third value is reported as such only when it is a number set apart by a space or a
            // comma. Anything else after two values, such as a stray letter, is simply not a
            // position.
            if (tokens[i].kind != TokenKind::number || !tokens[i].afterSpace) return notAPosition(text);
            return moreThanTwo();
        }
        Coordinate c;
        if (lettersFirst) {
            if (!at(TokenKind::letter)) return notAPosition(text);
            c.letter = tokens[i++].letter;
        }
        if (!at(TokenKind::number)) return notAPosition(text);
        // Two numbers need a space or a comma between them ("4.59-137.44" is a slip, not a position).
        if (!coordinates.empty() && !lettersFirst && !tokens[i].afterSpace && tokens[i - 1].kind == TokenKind::number)
            return notAPosition(text);
        c.value = tokens[i].value;
        c.hasSign = tokens[i].hasSign;
        c.number = tokens[i].text;
        ++i;
        // A degree sign after a number is skipped; it changes nothing.
        if (at(TokenKind::degree)) ++i;
        if (!lettersFirst && at(TokenKind::letter)) c.letter = tokens[i++].letter;
        coordinates.push_back(c);
        if (at(TokenKind::comma)) {
            // "1, 2, 3" reports more than two values, while "1, 2," and "1,, 2" fall through to
            // not a position.
            if (coordinates.size() == 2 && i + 1 < tokens.size() && tokens[i + 1].kind != TokenKind::comma)
                return moreThanTwo();
            if (comma || coordinates.size() != 1) return notAPosition(text);
            comma = true;
            ++i;
        }
    }
    if (coordinates.empty()) return notAPosition(text);
    if (coordinates.size() == 1) {
        return fmt::format("{} gives one value; a position needs a latitude and a longitude, {}", quoted(text),
                           EXAMPLES);
    }
    Coordinate latitude = coordinates[0], longitude = coordinates[1];
    // When both values carry letters, the letters decide the order: "137.44E 4.59S" swaps to
    // latitude 4.59 S and longitude 137.44 E. A letter on one value only keeps the typed order, so
    // "4.59E 137.44" is refused with a hint about the order.
    if (latitude.letter && longitude.letter && isLongitudeLetter(latitude.letter) &&
        isLatitudeLetter(longitude.letter)) {
        std::swap(latitude, longitude);
    }
    if (latitude.letter && !isLatitudeLetter(latitude.letter)) {
        return fmt::format("{}: the latitude takes N or S, not {}{}", quoted(text), latitude.letter,
                           longitude.letter ? "" : " (the latitude comes first)");
    }
    if (longitude.letter && !isLongitudeLetter(longitude.letter)) {
        return fmt::format("{}: the longitude takes E or W, not {}{}", quoted(text), longitude.letter,
                           latitude.letter ? "" : " (the longitude comes second)");
    }
    // A sign and a letter on the same value are refused, rather than letting one of them override
    // the other.
    for (const Coordinate& c : {latitude, longitude}) {
        if (c.letter && c.hasSign) {
            return fmt::format("{}: {} has both a sign and the letter {}; give one of them", quoted(text),
                               quoted(c.number), c.letter);
        }
    }
    // S and W negate the value: "10N 90W" gives north 10 and east −90.
    const double north = latitude.letter == 'S' ? -latitude.value : latitude.value;
    const double east = longitude.letter == 'W' ? -longitude.value : longitude.value;
    if (std::fabs(north) > 90)
        return fmt::format("{}: the latitude {} lies beyond 90° north or south", quoted(text), quoted(latitude.number));
    // Checked before reduction, so −360 … 360 passes and 361 fails, even though 361 would reduce
    // to 1.
    if (std::fabs(east) > 360)
        return fmt::format("{}: the longitude {} lies beyond 360°", quoted(text), quoted(longitude.number));
    // Reduces to 0 ≤ λ < 360, so −90 becomes 270. A tiny negative such as −1e−20 reaches 360 after
    // adding 360 in double arithmetic, and the next test maps that to 0.
    double reduced = std::fmod(east, 360.0);
    if (reduced < 0) reduced += 360;
    if (reduced >= 360) reduced = 0;
    return TypedPosition{north + 0.0, reduced + 0.0, {}};  // + 0.0: no −0 for the equator or the meridian
}

// Leading spaces are read forward as code points. Trailing ones are matched by their UTF-8 bytes
// instead, because codePointAt cannot decode backwards: one ASCII byte, two bytes for 0xA0, and
// three for 0x2009 and 0x202F.
std::string_view trimmed(std::string_view text) {
    while (!text.empty()) {
        const auto [length, point] = codePointAt(text, 0);
        if (!isSpace(point)) break;
        text.remove_prefix(length);
    }
    for (;;) {
        if (!text.empty() && static_cast<unsigned char>(text.back()) < 0x80 && isSpace(static_cast<unsigned char>(text.back())))
            text.remove_suffix(1);
        else if (text.ends_with("\u00a0")) text.remove_suffix(2);
        else if (text.ends_with("\u2009") || text.ends_with("\u202f")) text.remove_suffix(3);
        else return text;
    }
}

}  // namespace

// The length limit applies to the trimmed text. A text that tokenizes fully is judged as a
// position and is never looked up; the lookup is called at most once, and only for a text with a
// non-token character.
std::variant<TypedPosition, std::string> readTypedPosition(std::string_view utf8, const PlaceLookup& lookup) {
    const std::string_view text = trimmed(utf8);
    if (text.empty()) {
        return fmt::format("no position given: expected a latitude and a longitude {}{}", EXAMPLES,
                           lookup ? ", or a place's name" : "");
    }
    if (text.size() > MAXIMUM_TEXT_BYTES)
        return fmt::format("the text is too long to be a position or a place's name ({} bytes)", text.size());
    const Tokens tokens = tokenize(text);
    if (!tokens.isName) {
        // A malformed number in an otherwise position-like text is the error reported, before any
        // pairing.
        if (!tokens.error.empty()) return tokens.error;
        return readCoordinates(text, tokens.tokens);
    }
    if (!lookup) return notAPosition(text);
    const std::optional<NamedPlace> place = lookup(text);
    if (!place) {
        return fmt::format("{} is neither a position ({}) nor the name of a landmark or rover site", quoted(text),
                           EXAMPLES);
    }
    // The lookup's result is checked like typed input. A place with a NaN or out-of-range
    // latitude, or a non-finite longitude, is refused, and the message quotes the place's own
    // name.
    if (!std::isfinite(place->latitude) || std::fabs(place->latitude) > 90 || !std::isfinite(place->eastLongitude))
        return fmt::format("the place {} has no usable position", quoted(place->name));
    // The same reduction as readCoordinates but with no ±360 limit, so a longitude of 370 from the
    // lookup gives 10.
    double east = std::fmod(place->eastLongitude, 360.0);
    if (east < 0) east += 360;
    if (east >= 360) east = 0;
    return TypedPosition{place->latitude + 0.0, east + 0.0, place->name};
}

std::string typedPositionText(double latitude, double eastLongitude) {
    // Rounding to hundredths comes before the hemisphere is chosen. So −0.004 rounds to −0, which
    // is not below zero, and prints "0.00° N".
    const double north = std::round(latitude * 100) / 100;
    double east = std::fmod(std::round(eastLongitude * 100) / 100, 360.0);
    if (east < 0) east += 360;
    // After rounding and reduction, a longitude that would print as 360.00 is shown as 0.00° E.
    if (east >= 359.995) east = 0;
    return fmt::format("{:.2f}° {}, {:.2f}° E", std::fabs(north), north < 0 ? 'S' : 'N', std::fabs(east));
}

}  // namespace marstime
