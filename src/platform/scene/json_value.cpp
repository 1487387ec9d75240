/*
 * Parses JSON text into Value trees with a recursive-descent Parser that walks a string_view by
 * one offset, pos_. value dispatches on the first non-space character to object, array, string,
 * the three literals or number; containers call value again one level deeper. Each failure goes
 * through fail and returns std::nullopt level by level up to document, which adds the offset where
 * parsing stopped. Strings come back as UTF-8 with escapes resolved.
 */
#include "platform/scene/json_value.h"

#include <cmath>
#include <cstdlib>

namespace scene::json {

// Null unless the value holds an array; the array lives as long as some Value holding its
// shared_ptr does.
const Array* Value::array() const {
    auto* p = std::get_if<std::shared_ptr<Array>>(&data);
    return p ? p->get() : nullptr;
}

const Object* Value::object() const {
    auto* p = std::get_if<std::shared_ptr<Object>>(&data);
    return p ? p->get() : nullptr;
}

namespace {

class Parser {
public:
    explicit Parser(std::string_view text) : s_(text) {}

    std::optional<Value> document(std::string* error) {
        auto v = value(0);
        skipSpace();
        // Anything but space, tab, newline or carriage return after a complete value fails the
        // document, so "1 2" is rejected.
        if (v && pos_ != s_.size()) fail("unexpected text after the value");
        if (!error_.empty()) {
            // The offset is where pos_ stopped, at or just past the character that failed.
            if (error) *error = error_ + " at offset " + std::to_string(pos_);
            return std::nullopt;
        }
        return v;
    }

private:
    static constexpr int maxDepth = 64;

    void fail(const char* message) {
        // Only the first message is kept, so nothing reported while unwinding can replace it.
        if (error_.empty()) error_ = message;
    }
    void skipSpace() {
        while (pos_ < s_.size() && (s_[pos_] == ' ' || s_[pos_] == '\t' || s_[pos_] == '\n' || s_[pos_] == '\r')) ++pos_;
    }
    bool literal(std::string_view word) {
        // substr shortens at the end of the text, so a truncated "tru" simply does not match.
        if (s_.substr(pos_, word.size()) != word) return false;
        pos_ += word.size();
        return true;
    }

    std::optional<Value> value(int depth) {
        // A value enclosed in more than 64 containers fails before any character is read, which
        // bounds the recursion.
        if (depth > maxDepth) return fail("nesting too deep"), std::nullopt;
        skipSpace();
        if (pos_ >= s_.size()) return fail("unexpected end of text"), std::nullopt;
        char c = s_[pos_];
        if (c == '{') return object(depth);
        if (c == '[') return array(depth);
        if (c == '"') {
            auto str = string();
            if (!str) return std::nullopt;
            return Value{std::move(*str)};
        }
        if (literal("true")) return Value{true};
        if (literal("false")) return Value{false};
        if (literal("null")) return Value{nullptr};
        // Anything that starts no container, string or literal is tried as a number.
        return number();
    }

    std::optional<Value> number() {
        std::size_t start = pos_;
        if (pos_ < s_.size() && s_[pos_] == '-') ++pos_;
        auto digits = [&] {
            std::size_t d = pos_;
            while (pos_ < s_.size() && s_[pos_] >= '0' && s_[pos_] <= '9') ++pos_;
            return pos_ > d;
        };
        // At least one digit must follow the optional minus, so a leading '+' or '.' fails as
        // "invalid value".
        if (!digits()) return fail("invalid value"), std::nullopt;
        if (pos_ < s_.size() && s_[pos_] == '.') {
            ++pos_;
            if (!digits()) return fail("invalid number"), std::nullopt;
        }
        if (pos_ < s_.size() && (s_[pos_] == 'e' || s_[pos_] == 'E')) {
            ++pos_;
            if (pos_ < s_.size() && (s_[pos_] == '+' || s_[pos_] == '-')) ++pos_;
            if (!digits()) return fail("invalid number"), std::nullopt;
        }
        std::string text(s_.substr(start, pos_ - start));
        // The characters already match the number grammar; the copy gives strtod the terminated
        // string it needs.
        double v = std::strtod(text.c_str(), nullptr);
        // Overflow such as 1e999 yields infinity and is rejected; underflow to zero is accepted.
        if (!std::isfinite(v)) return fail("number out of range"), std::nullopt;
        return Value{v};
    }

    // Encodes a code point in one to four bytes: 0xE9 is below 0x800, giving 0xC3 then 0xA9.
    void appendUtf8(std::string& out, unsigned cp) {
        if (cp < 0x80) out += static_cast<char>(cp);
        else if (cp < 0x800) out += static_cast<char>(0xC0 | (cp >> 6)), out += static_cast<char>(0x80 | (cp & 0x3F));
        else if (cp < 0x10000)
            out += static_cast<char>(0xE0 | (cp >> 12)), out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F)),
                out += static_cast<char>(0x80 | (cp & 0x3F));
        else
            out += static_cast<char>(0xF0 | (cp >> 18)), out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F)),
                out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F)), out += static_cast<char>(0x80 | (cp & 0x3F));
    }

    std::optional<unsigned> hex4() {
        // Needs four characters left; a non-hex character fails after pos_ has already moved over
        // it.
        if (pos_ + 4 > s_.size()) return std::nullopt;
        unsigned v = 0;
        for (int i = 0; i < 4; ++i) {
            char c = s_[pos_++];
            v <<= 4;
            if (c >= '0' && c <= '9') v |= static_cast<unsigned>(c - '0');
            else if (c >= 'a' && c <= 'f') v |= static_cast<unsigned>(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F') v |= static_cast<unsigned>(c - 'A' + 10);
            else return std::nullopt;
        }
        return v;
    }

    std::optional<std::string> string() {
        ++pos_;  // opening quote
        std::string out;
        while (pos_ < s_.size()) {
            char c = s_[pos_++];
            if (c == '"') return out;
            // Raw characters below 0x20 must be escaped; bytes of 0x80 and above are copied as
            // they are.
            if (static_cast<unsigned char>(c) < 0x20) return fail("control character in string"), std::nullopt;
            if (c != '\\') {
                out += c;
                continue;
            }
            if (pos_ >= s_.size()) break;
            char e = s_[pos_++];
            switch (e) {
            case '"': out += '"'; break;
            case '\\': out += '\\'; break;
            case '/': out += '/'; break;
            case 'b': out += '\b'; break;
            case 'f': out += '\f'; break;
            case 'n': out += '\n'; break;
            case 'r': out += '\r'; break;
            case 't': out += '\t'; break;
            case 'u': {
                auto cp = hex4();
                if (!cp) return fail("invalid \\u escape"), std::nullopt;
                if (*cp >= 0xD800 && *cp < 0xDC00 && literal("\\u")) {
                    auto low = hex4();
                    if (!low || *low < 0xDC00 || *low >= 0xE000) return fail("invalid surrogate pair"), std::nullopt;
                    *cp = 0x10000 + ((*cp - 0xD800) << 10) + (*low - 0xDC00);
                } else if (*cp >= 0xD800 && *cp < 0xE000) {
                    return fail("invalid surrogate"), std::nullopt;
                }
                appendUtf8(out, *cp);
                break;
            }
            default: return fail("invalid escape"), std::nullopt;
            }
        }
        return fail("unterminated string"), std::nullopt;
    }

    std::optional<Value> array(int depth) {
        ++pos_;
        auto a = std::make_shared<Array>();
        skipSpace();
        // "[]" returns at once; after a comma value is called again, so a trailing comma fails on
        // ']'.
        if (pos_ < s_.size() && s_[pos_] == ']') return ++pos_, Value{a};
        while (true) {
            auto v = value(depth + 1);
            if (!v) return std::nullopt;
            a->push_back(std::move(*v));
            skipSpace();
            if (pos_ < s_.size() && s_[pos_] == ',') { ++pos_; continue; }
            if (pos_ < s_.size() && s_[pos_] == ']') return ++pos_, Value{a};
            return fail("expected ',' or ']'"), std::nullopt;
        }
    }

    std::optional<Value> object(int depth) {
        ++pos_;
        auto o = std::make_shared<Object>();
        skipSpace();
        if (pos_ < s_.size() && s_[pos_] == '}') return ++pos_, Value{o};
        while (true) {
            skipSpace();
            if (pos_ >= s_.size() || s_[pos_] != '"') return fail("expected a key"), std::nullopt;
            auto key = string();
            if (!key) return std::nullopt;
            skipSpace();
            if (pos_ >= s_.size() || s_[pos_] != ':') return fail("expected ':'"), std::nullopt;
            ++pos_;
            auto v = value(depth + 1);
            if (!v) return std::nullopt;
            (*o)[*key] = std::move(*v);
            skipSpace();
            if (pos_ < s_.size() && s_[pos_] == ',') { ++pos_; continue; }
            if (pos_ < s_.size() && s_[pos_] == '}') return ++pos_, Value{o};
            return fail("expected ',' or '}'"), std::nullopt;
        }
    }

    std::string_view s_;
    std::size_t pos_ = 0;
    std::string error_;
};

}  // namespace

std::optional<Value> parse(std::string_view text, std::string* error) { return Parser(text).document(error); }

}  // namespace scene::json
