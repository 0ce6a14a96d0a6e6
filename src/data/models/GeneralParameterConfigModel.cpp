/*
 * Looks up named parameters by id and gives their stored text as the requested type. Each getter
 * asks Find for a row whose declared type matches, then converts its value where needed; a missing
 * row, another type or unreadable text gives the caller's default. The rows come from the base
 * class's cache.
 */
#include "data/models/GeneralParameterConfigModel.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>
#include <string_view>

#include "platform/engine/TextParse.h"

namespace Zintar {

namespace {
std::string_view Trim(std::string_view text) {
    // The white space that number and Boolean texts may carry: tab, line breaks, space.
    auto space = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    while (!text.empty() && space(text.front())) text.remove_prefix(1);
    while (!text.empty() && space(text.back())) text.remove_suffix(1);
    return text;
}

// Takes an optional sign and then decimal digits only, so "12.5" and "1 000" fail; out is written
// on success alone.
bool ParseInt(std::string_view text, int& out) {
    text = Trim(text);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty()) return false;
    long long value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
        // Stops long input before value can overflow. The limit is one above the largest int so
        // that "-2147483648" gets through; "2147483648" gets through too, then fails the range
        // check below.
        if (value > 2147483648LL) return false;
    }
    if (negative) value = -value;
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) return false;
    out = static_cast<int>(value);
    return true;
}

bool ParseBool(std::string_view text, bool& out) {
    text = Trim(text);
    // Just a is lowered, so b must be given in lower case.
    auto equalsIgnoreCase = [](std::string_view a, std::string_view b) {
        if (a.size() != b.size()) return false;
        for (std::size_t i = 0; i < a.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(a[i])) != b[i]) return false;
        return true;
    };
    if (equalsIgnoreCase(text, "true")) {
        out = true;
        return true;
    }
    if (equalsIgnoreCase(text, "false")) {
        out = false;
        return true;
    }
    return false;
}
}  // namespace

// Returns the row, or null after a warning. The first row with the id decides: if its type
// differs, later rows with the same id are not tried. The pointer goes into configs_, so it must
// not be kept across a reload.
const GeneralParameterConfigData* GeneralParameterConfigModel::Find(const char* operation, const std::string& id,
                                                                    const char* expected) const {
    for (const auto& row : configs_) {
        if (row.id != id) continue;
        if (row.type == expected) return &row;
        CoreLogger::LogWarning(loggerModule_, [&] {
            return std::string(operation) + ": called for id=\"" + id + "\" that stored as type=" + row.type +
                   ". Returning default value.";
        });
        return nullptr;
    }
    CoreLogger::LogWarning(loggerModule_, [&] {
        return std::string(operation) + ": id=\"" + id + "\" not found. Returning default value.";
    });
    return nullptr;
}

std::string GeneralParameterConfigModel::GetString(const std::string& id, const std::string& defaultValue) const {
    const auto* row = Find("GetString", id, "string");
    return row ? row->value : defaultValue;
}

int GeneralParameterConfigModel::GetInt(const std::string& id, int defaultValue) const {
    const auto* row = Find("GetInt", id, "int");
    int value = 0;
    // A value that does not parse gives the default without a warning: type "int" with value "abc"
    // returns defaultValue.
    return row && ParseInt(row->value, value) ? value : defaultValue;
}

float GeneralParameterConfigModel::GetFloat(const std::string& id, float defaultValue) const {
    const auto* row = Find("GetFloat", id, "float");
    if (!row) return defaultValue;
    try {
        // Invariant form: '.' as the decimal point.
        return engine::TextParse::ParseSingle(row->value);
    } catch (const std::exception&) {
        return defaultValue;
    }
}

bool GeneralParameterConfigModel::GetBool(const std::string& id, bool defaultValue) const {
    const auto* row = Find("GetBool", id, "bool");
    bool value = false;
    // The condition tests whether parsing worked, not the parsed value, so "FALSE" returns false
    // even when defaultValue is true.
    return row && ParseBool(row->value, value) ? value : defaultValue;
}

}  // namespace Zintar
