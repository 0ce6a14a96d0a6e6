/*
 * Splits JSON text into tokens, one for each call of Next, and checks the grammar on the way. A
 * stack holds one entry for each open container with what may come next in it, and _topState does
 * the same for the text outside containers. Next skips blanks and comments, looks at the innermost
 * state and hands over to a reader for a key, a value or a closing bracket, which moves _pos and
 * the state on and leaves its result in _token, _name or _value. Errors leave as a ParseError with
 * the line and column. Beyond strict JSON it accepts comments and single-quoted strings.
 */
#include "data/tree/JsonTokenReader.h"

#include "data/tree/Utf8.h"

#include <charconv>

#include "data/tree/DataElement.h"
#include "data/tree/DataErrors.h"
#include "data/tree/NumberText.h"

namespace Zintar::Data {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsWordChar(char c) {
    return IsDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}

// JSON's number grammar: -?(0|[1-9][0-9]*)(\.[0-9]+)?([eE][+-]?[0-9]+)?
bool IsJsonNumber(std::string_view t) {
    // Accepts only if the grammar uses up the whole text: "01" stops after the 0 and fails, while
    // "-", "1." and "1e+" fail for want of a digit.
    std::size_t i = 0;
    if (i < t.size() && t[i] == '-') ++i;
    if (i >= t.size()) return false;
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
    return i == t.size();
}

}  // namespace

// Chooses the holder by the number's form and size: a double when there is a point or exponent,
// otherwise int64, then uint64, with Decimal as the last resort. So "5" is an int64 and "5.0" a
// double.
HeldValue JsonTokenReader::ReadNumber(std::string_view t, bool& isReal, bool& ok) {
    ok = true;
    isReal = false;
    if (!IsJsonNumber(t)) {
        ok = false;
        return {};
    }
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
        // Takes 9223372036854775808 to 18446744073709551615. Negative numbers fail here, since
        // from_chars accepts no minus sign for an unsigned type.
        std::uint64_t u64 = 0;
        r = std::from_chars(t.data(), t.data() + t.size(), u64);
        if (r.ec == std::errc() && r.ptr == t.data() + t.size()) return u64;
    }
    // Reached by integers beyond 64 bits and by reals that ParseDouble did not accept. An integer
    // such as 18446744073709551616 that Decimal can hold is therefore reported as real.
    if (auto dec = Decimal::TryParse(t)) {
        isReal = true;
        return *dec;
    }
    ok = false;
    return {};
}

std::string JsonTokenReader::Describe(std::size_t at) const {
    int line = 1;
    std::size_t lineStart = 0;
    for (std::size_t i = 0; i < at && i < _text.size(); ++i) {
        if (_text[i] == '\n') {
            ++line;
            lineStart = i + 1;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(at - lineStart + 1);
}

// Throws the message as given, with the position only in the exception's fields; Fail also puts it
// in the text.
void JsonTokenReader::FailMessage(const std::string& message, std::size_t at) const {
    int line = 1;
    std::size_t lineStart = 0;
    for (std::size_t i = 0; i < at && i < _text.size(); ++i) {
        if (_text[i] == '\n') {
            ++line;
            lineStart = i + 1;
        }
    }
    throw ParseError(message, line, static_cast<int>(at - lineStart + 1));
}

// Does not return, and callers rely on that: several have no return or break after it.
void JsonTokenReader::Fail(const std::string& what, std::size_t at) const {
    FailMessage("Invalid JSON at " + Describe(at) + ": " + what, at);
}

// Leaves _pos on the first byte that is neither blank nor comment, or at the end. A lone '/' stays
// for the caller to reject.
void JsonTokenReader::SkipSpace() {
    while (_pos < _text.size()) {
        char c = _text[_pos];
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
            ++_pos;
        } else if (c == '/' && _pos + 1 < _text.size() && _text[_pos + 1] == '/') {
            while (_pos < _text.size() && _text[_pos] != '\n') ++_pos;
        } else if (c == '/' && _pos + 1 < _text.size() && _text[_pos + 1] == '*') {
            std::size_t start = _pos;
            std::size_t end = _text.find("*/", _pos + 2);
            if (end == std::string_view::npos) Fail("unterminated comment", start);
            _pos = end + 2;
        } else {
            return;
        }
    }
}

JsonToken JsonTokenReader::Next() {
    for (;;) {
        SkipSpace();
        // A reference into the stack, so assigning to it below updates the innermost container. It
        // is taken again on each round.
        State& state = _stack.empty() ? _topState : _stack.back().state;
        if (_pos >= _text.size()) {
            // Outside containers the end of the text gives None, even if no value was read; the
            // caller has to notice an empty text.
            if (_stack.empty()) return _token = JsonToken::None;
            Fail(_stack.back().isObject ? "the text ends inside an object" : "the text ends inside an array", _pos);
        }
        char c = _text[_pos];
        switch (state) {
            case State::Done:
                Fail("unexpected text after the end of the value", _pos);
            case State::Value:
                return ReadValueToken();
            // Holds only right after '[', where "[]" is still possible.
            case State::ValueOrEnd:
                if (c == ']') return CloseContainer(JsonToken::ArrayEnd);
                return ReadValueToken();
            case State::Key:
                return ReadKeyToken();
            case State::KeyOrEnd:
                if (c == '}') return CloseContainer(JsonToken::ObjectEnd);
                return ReadKeyToken();
            case State::CommaOrEnd: {
                bool isObject = _stack.back().isObject;
                if (c == ',') {
                    ++_pos;
                    // After a comma the plain states apply, which do not accept a closing bracket,
                    // so "[1,]" and {"a":1,} fail.
                    state = isObject ? State::Key : State::Value;
                    continue;
                }
                if (isObject && c == '}') return CloseContainer(JsonToken::ObjectEnd);
                if (!isObject && c == ']') return CloseContainer(JsonToken::ArrayEnd);
                Fail(isObject ? "expected ',' or '}' after an object member" : "expected ',' or ']' after an array item",
                     _pos);
            }
        }
    }
}

JsonToken JsonTokenReader::CloseContainer(JsonToken token) {
    ++_pos;
    // Popped before AfterValue, because the closed container counts as a finished value of the one
    // around it.
    _stack.pop_back();
    AfterValue();
    return _token = token;
}

// To be called once a value is complete: a second value then needs a comma, or is refused at the
// top level.
void JsonTokenReader::AfterValue() {
    if (_stack.empty()) _topState = State::Done;
    else _stack.back().state = State::CommaOrEnd;
}

// Consumes the name and its colon together, so the next token has to be the member's value.
JsonToken JsonTokenReader::ReadKeyToken() {
    char c = _text[_pos];
    if (c != '"' && c != '\'') Fail("expected a property name in quotes", _pos);
    _name = ReadString();
    SkipSpace();
    if (_pos >= _text.size() || _text[_pos] != ':') Fail("expected ':' after a property name", _pos);
    ++_pos;
    _stack.back().state = State::Value;
    return _token = JsonToken::PropertyName;
}

JsonToken JsonTokenReader::ReadValueToken() {
    char c = _text[_pos];
    if (c == '{' || c == '[') {
        // Tested before the push, so exactly MaxDepth containers may be open at once.
        if (_stack.size() >= static_cast<std::size_t>(DataElement::MaxDepth))
            Fail("nested deeper than " + std::to_string(DataElement::MaxDepth) + " levels", _pos);
        ++_pos;
        // The enclosing context moves on once this container closes.
        bool isObject = c == '{';
        _stack.push_back({isObject, isObject ? State::KeyOrEnd : State::ValueOrEnd});
        return _token = isObject ? JsonToken::ObjectStart : JsonToken::ArrayStart;
    }
    if (c == '"' || c == '\'') {
        _value = ReadString();
        AfterValue();
        return _token = JsonToken::String;
    }
    // A leading '+' or '.' does not start a number and ends as an unexpected character.
    if (c == '-' || IsDigit(c)) {
        ReadNumberToken();
        AfterValue();
        return _token;
    }
    // Literals are lower case only; "True" fails at its first letter.
    if (c >= 'a' && c <= 'z') {
        ReadLiteral();
        AfterValue();
        return _token;
    }
    if (c == '}' || c == ']' || c == ',' || c == ':') Fail(std::string("expected a value, found '") + c + "'", _pos);
    // Unsigned, because a negative char would give negative indexes into the hex table. Control
    // and non-ASCII bytes are shown as hex since they may not print alone.
    auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte >= 0x7F) {
        static const char* hex = "0123456789abcdef";
        Fail(std::string("unexpected byte 0x") + hex[byte >> 4] + hex[byte & 0xF], _pos);
    }
    Fail(std::string("unexpected character '") + c + "'", _pos);
}

void JsonTokenReader::ReadLiteral() {
    // Takes the whole word before comparing, so "nullable" is rejected as one word instead of
    // being read as null with text left over.
    std::size_t start = _pos;
    while (_pos < _text.size() && IsWordChar(_text[_pos])) ++_pos;
    std::string_view word = _text.substr(start, _pos - start);
    if (word == "true" || word == "false") {
        _value = word == "true";
        _token = JsonToken::Boolean;
    } else if (word == "null") {
        _value = HeldValue{};
        _token = JsonToken::Null;
    } else {
        Fail("unexpected word '" + std::string(word) + "'", start);
    }
}

// Collects every byte that can occur in a number and leaves the order to ReadNumber, so "1-2" is
// one bad number. In "12x" the 12 is read and the x fails at the next call.
void JsonTokenReader::ReadNumberToken() {
    std::size_t start = _pos;
    while (_pos < _text.size()) {
        char c = _text[_pos];
        if (IsDigit(c) || c == '.' || c == 'e' || c == 'E' || c == '+' || c == '-') ++_pos;
        else break;
    }
    std::string_view t = _text.substr(start, _pos - start);
    bool isReal = false, ok = false;
    _value = ReadNumber(t, isReal, ok);
    if (!ok) FailMessage("Failed to parse number '" + std::string(t) + "'", start);
    _token = isReal ? JsonToken::Real : JsonToken::Natural;
}

// Starts on the opening quote and ends just past the matching one. The other kind of quote may
// stand inside unescaped.
std::string JsonTokenReader::ReadString() {
    std::size_t start = _pos;
    char quote = _text[_pos++];
    std::string out;
    auto readHex4 = [&](std::size_t at) -> char32_t {
        // Here at is the first hex digit, so at - 2 is the backslash, where the error is reported.
        if (at + 4 > _text.size()) Fail("incomplete \\u escape", at - 2);
        char32_t v = 0;
        for (std::size_t i = at; i < at + 4; ++i) {
            char h = _text[i];
            int d = IsDigit(h) ? h - '0' : (h >= 'a' && h <= 'f') ? h - 'a' + 10 : (h >= 'A' && h <= 'F') ? h - 'A' + 10 : -1;
            if (d < 0) Fail("invalid \\u escape", at - 2);
            v = v * 16 + static_cast<char32_t>(d);
        }
        return v;
    };
    for (;;) {
        if (_pos >= _text.size()) Fail("unterminated string", start);
        char c = _text[_pos];
        if (c == quote) {
            ++_pos;
            return out;
        }
        if (c != '\\') {
            // Bytes are copied as they stand, raw line breaks included. UTF-8 sequences pass
            // through whole, as their bytes never equal a quote or backslash.
            out.push_back(c);
            ++_pos;
            continue;
        }
        std::size_t escapeAt = _pos;
        if (_pos + 1 >= _text.size()) Fail("unterminated string", start);
        char e = _text[_pos + 1];
        _pos += 2;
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
                char32_t unit = readHex4(_pos);
                _pos += 4;
                if (unit >= 0xD800 && unit <= 0xDBFF) {
                    if (_pos + 1 < _text.size() && _text[_pos] == '\\' && _text[_pos + 1] == 'u') {
                        char32_t low = readHex4(_pos + 2);
                        if (low >= 0xDC00 && low <= 0xDFFF) {
                            _pos += 6;
                            AppendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
                            break;
                        }
                    }
                    Fail("\\u escape of an unpaired surrogate", escapeAt);
                }
                // A low surrogate that follows a high one was consumed above, so one met here
                // stands alone.
                if (unit >= 0xDC00 && unit <= 0xDFFF) Fail("\\u escape of an unpaired surrogate", escapeAt);
                AppendUtf8(out, unit);
                break;
            }
            default:
                Fail(std::string("invalid escape '\\") + e + "'", escapeAt);
        }
    }
}

}  // namespace Zintar::Data
