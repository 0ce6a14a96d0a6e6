/*
 * Splits JSON text into tokens on demand, holding it to the grammar with a small state machine.
 * Each call of Next skips blanks and comments, looks up what the innermost open container allows
 * (topState_ when none is open), and hands over to a reader for a key, a value or a closing
 * bracket, which records the state that follows. The token's payload stays in value_ or name_, so
 * a caller takes it before a later token overwrites it. Errors leave as ParseError carrying a line
 * and column worked out from the byte offset.
 */
#include "foundation/tree/JsonTokenReader.h"

#include <charconv>
#include <utility>

#include "foundation/tree/DataElement.h"
#include "foundation/tree/DataErrors.h"
#include "foundation/tree/NumberText.h"
#include "platform/engine/Utf8.h"

namespace Zintar::Data {

namespace {

// The 1-based line and column of a position in the text.
std::pair<int, int> LineAndColumn(std::string_view text, std::size_t at) {
    int line = 1;
    std::size_t lineStart = 0;
    for (std::size_t i = 0; i < at && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            lineStart = i + 1;
        }
    }
    return {line, static_cast<int>(at - lineStart + 1)};
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
// Wider than the lowercase letters that can start a literal, so that "nullX1" is reported as one
// wrong word and not read as null with a tail.
bool IsWordChar(char c) {
    return IsDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}

// JSON's number grammar: -?(0|[1-9][0-9]*)(\.[0-9]+)?([eE][+-]?[0-9]+)?
bool IsJsonNumber(std::string_view t) {
    std::size_t i = 0;
    if (i < t.size() && t[i] == '-') ++i;
    if (i >= t.size()) return false;
    // After a leading zero no more digits are taken: "012" stops at index 1 and fails the
    // full-length test at the end.
    if (t[i] == '0') {
        ++i;
    } else if (IsDigit(t[i])) {
        while (i < t.size() && IsDigit(t[i])) ++i;
    } else {
        return false;
    }
    if (i < t.size() && t[i] == '.') {
        ++i;
        if (i >= t.size() || !IsDigit(t[i])) return false;
        while (i < t.size() && IsDigit(t[i])) ++i;
    }
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        ++i;
        if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
        if (i >= t.size() || !IsDigit(t[i])) return false;
        while (i < t.size() && IsDigit(t[i])) ++i;
    }
    // Requires the whole text to match, which rejects input such as "1-2" whose beginning alone is
    // a valid number.
    return i == t.size();
}

}  // namespace

HeldValue JsonTokenReader::ReadNumber(std::string_view t, bool& isReal, bool& ok) {
    ok = true;
    isReal = false;
    if (!IsJsonNumber(t)) {
        ok = false;
        return {};
    }
    // The spelling decides, not the value: "1.0" becomes a double and "1" an int64. If the double
    // parse does not succeed, control falls through to Decimal.
    if (t.find_first_of(".eE") != std::string_view::npos) {
        double d = 0;
        if (NumberText::ParseDouble(t, d) == NumberText::ParseResult::Ok) {
            isReal = true;
            return d;
        }
    } else {
        std::int64_t i64 = 0;
        auto r = std::from_chars(t.data(), t.data() + t.size(), i64);
        if (r.ec == std::errc() && r.ptr == t.data() + t.size()) return i64;
        // 9223372036854775808 is one too large for int64 and lands here. from_chars takes no minus
        // sign for unsigned types, so integers below the int64 range fail here and go on to
        // Decimal.
        std::uint64_t u64 = 0;
        r = std::from_chars(t.data(), t.data() + t.size(), u64);
        if (r.ec == std::errc() && r.ptr == t.data() + t.size()) return u64;
    }
    if (auto dec = Decimal::TryParse(t)) {
        // An integer too big for uint64, such as 18446744073709551616, is also marked real when
        // Decimal takes it, so its token is Real although it has no decimal point.
        isReal = true;
        return *dec;
    }
    ok = false;
    return {};
}

std::string JsonTokenReader::Describe(std::size_t at) const {
    const auto [line, column] = LineAndColumn(text_, at);
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// Leaves the message without a position; the line and column still travel in the exception. Number
// errors use this directly to keep their fixed wording.
void JsonTokenReader::FailMessage(const std::string& message, std::size_t at) const {
    const auto [line, column] = LineAndColumn(text_, at);
    throw ParseError(message, line, column);
}

void JsonTokenReader::Fail(const std::string& what, std::size_t at) const {
    FailMessage("Invalid JSON at " + Describe(at) + ": " + what, at);
}

void JsonTokenReader::SkipSpace() {
    while (pos_ < text_.size()) {
        char c = text_[pos_];
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
            ++pos_;
        } else if (c == '/' && pos_ + 1 < text_.size() && text_[pos_ + 1] == '/') {
            while (pos_ < text_.size() && text_[pos_] != '\n') ++pos_;
        } else if (c == '/' && pos_ + 1 < text_.size() && text_[pos_ + 1] == '*') {
            std::size_t start = pos_;
            std::size_t end = text_.find("*/", pos_ + 2);
            if (end == std::string_view::npos) Fail("unterminated comment", start);
            pos_ = end + 2;
        } else {
            // A lone '/' also ends up here and is left for the caller to reject.
            return;
        }
    }
}

JsonToken JsonTokenReader::Next() {
    for (;;) {
        SkipSpace();
        // A reference, so assigning to it below updates the reader itself. It must not be used
        // after stack_ is pushed or popped, since it may point into that vector.
        State& state = stack_.empty() ? topState_ : stack_.back().state;
        if (pos_ >= text_.size()) {
            // Reached for empty text as well as after a complete value; further calls keep
            // returning None.
            if (stack_.empty()) return token_ = JsonToken::None;
            Fail(stack_.back().isObject ? "the text ends inside an object" : "the text ends inside an array", pos_);
        }
        char c = text_[pos_];
        switch (state) {
            case State::Done:
                Fail("unexpected text after the end of the value", pos_);
            case State::Value:
                return ReadValueToken();
            // Holds only directly after '['. A comma leads to Value instead, so "[]" passes while
            // "[1,]" fails on the bracket. KeyOrEnd and Key divide objects the same way.
            case State::ValueOrEnd:
                if (c == ']') return CloseContainer(JsonToken::ArrayEnd);
                return ReadValueToken();
            case State::Key:
                return ReadKeyToken();
            case State::KeyOrEnd:
                if (c == '}') return CloseContainer(JsonToken::ObjectEnd);
                return ReadKeyToken();
            case State::CommaOrEnd: {
                bool isObject = stack_.back().isObject;
                if (c == ',') {
                    ++pos_;
                    state = isObject ? State::Key : State::Value;
                    continue;
                }
                if (isObject && c == '}') return CloseContainer(JsonToken::ObjectEnd);
                if (!isObject && c == ']') return CloseContainer(JsonToken::ArrayEnd);
                Fail(isObject ? "expected ',' or '}' after an object member" : "expected ',' or ']' after an array item",
                     pos_);
            }
        }
    }
}

JsonToken JsonTokenReader::CloseContainer(JsonToken token) {
    ++pos_;
    // The pop must come before AfterValue, so that the closed container counts as a finished value
    // of its parent and not of itself.
    stack_.pop_back();
    AfterValue();
    return token_ = token;
}

void JsonTokenReader::AfterValue() {
    if (stack_.empty()) topState_ = State::Done;
    else stack_.back().state = State::CommaOrEnd;
}

JsonToken JsonTokenReader::ReadKeyToken() {
    char c = text_[pos_];
    if (c != '"' && c != '\'') Fail("expected a property name in quotes", pos_);
    // Nested objects overwrite name_: for {"a":{"b":1}} it holds "b" by the time the inner value
    // is read.
    name_ = ReadString();
    SkipSpace();
    if (pos_ >= text_.size() || text_[pos_] != ':') Fail("expected ':' after a property name", pos_);
    ++pos_;
    stack_.back().state = State::Value;
    return token_ = JsonToken::PropertyName;
}

JsonToken JsonTokenReader::ReadValueToken() {
    char c = text_[pos_];
    if (c == '{' || c == '[') {
        // Tested before the push, when the stack size equals the number of open containers:
        // exactly MaxDepth of them may be open, and the next one fails.
        if (stack_.size() >= static_cast<std::size_t>(DataElement::MaxDepth))
            Fail("nested deeper than " + std::to_string(DataElement::MaxDepth) + " levels", pos_);
        ++pos_;
        // The enclosing context moves on once this container closes.
        bool isObject = c == '{';
        stack_.push_back({isObject, isObject ? State::KeyOrEnd : State::ValueOrEnd});
        return token_ = isObject ? JsonToken::ObjectStart : JsonToken::ArrayStart;
    }
    if (c == '"' || c == '\'') {
        value_ = ReadString();
        AfterValue();
        return token_ = JsonToken::String;
    }
    if (c == '-' || IsDigit(c)) {
        ReadNumberToken();
        AfterValue();
        return token_;
    }
    if (c >= 'a' && c <= 'z') {
        ReadLiteral();
        AfterValue();
        return token_;
    }
    if (c == '}' || c == ']' || c == ',' || c == ':') Fail(std::string("expected a value, found '") + c + "'", pos_);
    // Plain char may be signed; without the cast a byte such as 0xC3 could be negative and index
    // outside the hex digits.
    auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte >= 0x7F) {
        static const char* hex = "0123456789abcdef";
        Fail(std::string("unexpected byte 0x") + hex[byte >> 4] + hex[byte & 0xF], pos_);
    }
    Fail(std::string("unexpected character '") + c + "'", pos_);
}

void JsonTokenReader::ReadLiteral() {
    std::size_t start = pos_;
    while (pos_ < text_.size() && IsWordChar(text_[pos_])) ++pos_;
    std::string_view word = text_.substr(start, pos_ - start);
    if (word == "true" || word == "false") {
        value_ = word == "true";
        token_ = JsonToken::Boolean;
    } else if (word == "null") {
        value_ = HeldValue{};
        token_ = JsonToken::Null;
    } else {
        Fail("unexpected word '" + std::string(word) + "'", start);
    }
}

void JsonTokenReader::ReadNumberToken() {
    std::size_t start = pos_;
    // Collects signs, points and exponents in any order and leaves the checking to ReadNumber, so
    // the error quotes the whole run, as in "1-2".
    while (pos_ < text_.size()) {
        char c = text_[pos_];
        if (IsDigit(c) || c == '.' || c == 'e' || c == 'E' || c == '+' || c == '-') ++pos_;
        else break;
    }
    std::string_view t = text_.substr(start, pos_ - start);
    bool isReal = false, ok = false;
    value_ = ReadNumber(t, isReal, ok);
    if (!ok) FailMessage("Failed to parse number '" + std::string(t) + "'", start);
    token_ = isReal ? JsonToken::Real : JsonToken::Natural;
}

std::string JsonTokenReader::ReadString() {
    std::size_t start = pos_;
    // Only the same quote character closes the string, so the other kind may appear inside
    // unescaped.
    char quote = text_[pos_++];
    std::string out;
    // Decodes four hex digits at the given offset without moving pos_: "00e9" gives 233. Errors
    // point two bytes back, at the backslash.
    auto readHex4 = [&](std::size_t at) -> char32_t {
        if (at + 4 > text_.size()) Fail("incomplete \\u escape", at - 2);
        char32_t v = 0;
        for (std::size_t i = at; i < at + 4; ++i) {
            char h = text_[i];
            int d = IsDigit(h) ? h - '0' : (h >= 'a' && h <= 'f') ? h - 'a' + 10 : (h >= 'A' && h <= 'F') ? h - 'A' + 10 : -1;
            if (d < 0) Fail("invalid \\u escape", at - 2);
            v = v * 16 + static_cast<char32_t>(d);
        }
        return v;
    };
    for (;;) {
        if (pos_ >= text_.size()) Fail("unterminated string", start);
        char c = text_[pos_];
        if (c == quote) {
            ++pos_;
            return out;
        }
        if (c != '\\') {
            // Bytes are copied as they stand, with no check that they form valid UTF-8.
            out.push_back(c);
            ++pos_;
            continue;
        }
        // Kept because pos_ moves past the escape before its errors are raised.
        std::size_t escapeAt = pos_;
        if (pos_ + 1 >= text_.size()) Fail("unterminated string", start);
        char e = text_[pos_ + 1];
        pos_ += 2;
        switch (e) {
            case '"': out.push_back('"'); break;
            case '\'': out.push_back('\''); break;
            case '\\': out.push_back('\\'); break;
            case '/': out.push_back('/'); break;
            case 'b': out.push_back('\b'); break;
            case 'f': out.push_back('\f'); break;
            case 'n': out.push_back('\n'); break;
            case 'r': out.push_back('\r'); break;
            case 't': out.push_back('\t'); break;
            case 'u': {
                char32_t unit = readHex4(pos_);
                pos_ += 4;
                if (unit >= 0xD800 && unit <= 0xDBFF) {
                    if (pos_ + 1 < text_.size() && text_[pos_] == '\\' && text_[pos_ + 1] == 'u') {
                        char32_t low = readHex4(pos_ + 2);
                        if (low >= 0xDC00 && low <= 0xDFFF) {
                            // Skips the second escape whole: backslash, 'u' and four digits. The
                            // first one was already passed.
                            pos_ += 6;
                            engine::Utf8::Append(0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00), out);
                            break;
                        }
                    }
                    Fail("\\u escape of an unpaired surrogate", escapeAt);
                }
                // A low surrogate that follows a high one was consumed above, so one seen here has
                // no partner.
                if (unit >= 0xDC00 && unit <= 0xDFFF) Fail("\\u escape of an unpaired surrogate", escapeAt);
                engine::Utf8::Append(unit, out);
                break;
            }
            default:
                Fail(std::string("invalid escape '\\") + e + "'", escapeAt);
        }
    }
}

}  // namespace Zintar::Data
