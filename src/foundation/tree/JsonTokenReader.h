#pragma once
// A JSON token reader: checks the grammar as it goes and hands out one token
// at a time. Besides standard JSON it accepts // and /* */ comments,
// single-quoted strings, and raw control characters inside strings (the
// tree's writer leaves them unescaped). Nesting is capped at
// DataElement::MaxDepth, so hostile input cannot exhaust the stack of a
// recursive consumer.
#include <string>
#include <string_view>
#include <vector>

#include "foundation/tree/HeldValue.h"

namespace Zintar::Data {

enum class JsonToken { None, Null, ObjectStart, PropertyName, ObjectEnd, ArrayStart, ArrayEnd, Real, Natural, String, Boolean };

class JsonTokenReader {
public:
    // A leading UTF-8 byte-order mark (editors write one into text files) is skipped.
    explicit JsonTokenReader(std::string_view text) : text_(text) {
        if (text_.starts_with("\xEF\xBB\xBF")) pos_ = 3;
    }

    // Reads the next token; None at the end of the text. Throws ParseError.
    JsonToken Next();
    JsonToken Token() const { return token_; }
    // The value of a Real, Natural, String or Boolean token.
    const HeldValue& Value() const { return value_; }
    // The name of a PropertyName token.
    const std::string& Name() const { return name_; }

    // Numbers: '.', 'e' or 'E' and a finite double: a double; else an integer
    // that fits int64, else uint64, else a Decimal; otherwise ParseError
    // "Failed to parse number '...'".
    static HeldValue ReadNumber(std::string_view numberText, bool& isReal, bool& ok);

private:
    enum class State { Value, ValueOrEnd, Key, KeyOrEnd, CommaOrEnd, Done };
    struct Context {
        bool isObject;
        State state;
    };

    [[noreturn]] void Fail(const std::string& what, std::size_t at) const;
    [[noreturn]] void FailMessage(const std::string& message, std::size_t at) const;
    void SkipSpace();
    JsonToken ReadValueToken();
    JsonToken ReadKeyToken();
    JsonToken CloseContainer(JsonToken token);
    void AfterValue();
    std::string ReadString();
    void ReadNumberToken();
    void ReadLiteral();
    std::string Describe(std::size_t at) const;

    std::string_view text_;
    std::size_t pos_ = 0;
    State topState_ = State::Value;
    std::vector<Context> stack_;
    JsonToken token_ = JsonToken::None;
    HeldValue value_;
    std::string name_;
};

}  // namespace Zintar::Data
