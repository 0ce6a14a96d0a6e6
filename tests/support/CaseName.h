#pragma once
// Names for parameterised test cases. GoogleTest takes letters, digits and
// '_' only; a case without a name shows as a number, and CTest would show the
// parameter's bytes, which change with every build. CaseName turns a readable
// description into such a name ("-2.5E+2" becomes "Minus2_5EPlus2").
#include <cctype>
#include <string>
#include <string_view>

namespace Zintar::testing {

inline std::string CaseName(std::string_view text) {
    std::string name;
    auto separate = [&] {
        if (!name.empty() && name.back() != '_') name += '_';
    };
    for (const char c : text) {
        if (std::isalnum(static_cast<unsigned char>(c)))
            name += c;
        else if (c == '-')
            name += "Minus";
        else if (c == '+')
            name += "Plus";
        else
            separate();
    }
    while (!name.empty() && name.back() == '_') name.pop_back();
    return name.empty() ? "Empty" : name;
}

}  // namespace Zintar::testing
