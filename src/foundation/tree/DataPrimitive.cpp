/*
 * Works out what kind of value a tree leaf holds and turns it into text. The kind is recomputed
 * from the held alternative each time it is asked for; the formatting and writing methods switch
 * on it and take the actual characters from DefaultText. Writing builds on formatting for numbers
 * and adds the quotes and escapes for strings.
 */
#include "foundation/tree/DataPrimitive.h"

namespace Zintar::Data {

DataType DataPrimitve::DataType() const {
    return std::visit(
        [](const auto& v) {
            using S = std::decay_t<decltype(v)>;
            // The order matters: bool and char16_t both count as arithmetic in C++, so bool is
            // caught before the Number test and char16_t is excluded by name, which leaves it a
            // String.
            if constexpr (std::is_same_v<S, std::monostate>) return Zintar::Data::DataType::Null;
            else if constexpr (std::is_same_v<S, bool>) return Zintar::Data::DataType::Boolean;
            else if constexpr (std::is_arithmetic_v<S> && !std::is_same_v<S, char16_t>) return Zintar::Data::DataType::Number;
            else if constexpr (std::is_same_v<S, Decimal>) return Zintar::Data::DataType::Number;
            else return Zintar::Data::DataType::String;
        },
        value_);
}

std::string DataPrimitve::ToString() const { return DefaultText(value_); }

int DataPrimitve::ToInt() const { return ConvertHeld<std::int32_t>(value_); }

std::string DataPrimitve::GetFormattedString() const {
    switch (DataType()) {
        case Zintar::Data::DataType::Number: {
            // The default text already puts floats in the exact form.
            const std::string text = DefaultText(value_);
            // JSON has no literal for these three, so they leave here already quoted.
            if (text == "NaN" || text == "Infinity" || text == "-Infinity") return "\"" + text + "\"";
            return text;
        }
        case Zintar::Data::DataType::String:
            if (const auto* text = std::get_if<std::string>(&value_)) return *text;
            throw NotImplementedError(std::string("GetFormattedString from value type ") + HeldTypeName(value_));
        default:
            throw InvalidOperationError(std::string("GetFormattedString of a ") + Zintar::Data::ToString(DataType()) +
                                        " primitive");
    }
}

void DataPrimitve::SaveInternal(std::string& out, int, WriteForm form) const {
    switch (DataType()) {
        case Zintar::Data::DataType::String:
            out.push_back('"');
            // The byte form also writes characters, dates, GUIDs, URIs and spans by their text.
            if (form == WriteForm::Bytes) AppendEscaped(out, DefaultText(value_));
            else AppendEscaped(out, GetFormattedString());
            out.push_back('"');
            break;
        case Zintar::Data::DataType::Number:
            // No quotes are added here, because NaN and the infinities bring their own.
            out += GetFormattedString();
            break;
        case Zintar::Data::DataType::Boolean:
            // Spelled out because DefaultText gives "True" and "False", while JSON needs lower
            // case.
            out += std::get<bool>(value_) ? "true" : "false";
            break;
        default:
            // A primitive that holds no value is written as JSON null.
            out += "null";
            break;
    }
}

}  // namespace Zintar::Data
