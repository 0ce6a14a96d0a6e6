#pragma once
// The country table: the 249 countries and territories of ISO 3166-1 with
// their alpha-2, alpha-3 and numeric codes and a short English name (some
// shorter than the standard's; four names serve two codes each: Congo, Korea,
// USA, Virgin Islands). Built on first use, in the order of the names.
#include <string>
#include <vector>

struct ISO3166Country {
    ISO3166Country(std::string name, std::string alpha2, std::string alpha3, int numericCode)
        : Name(std::move(name)), Alpha2(std::move(alpha2)), Alpha3(std::move(alpha3)), NumericCode(numericCode) {}

    std::string Name;
    std::string Alpha2;
    std::string Alpha3;
    int NumericCode = 0;
};

class ISO3166 {
public:
    // The table; callers may change it (the next reads see the change).
    static std::vector<ISO3166Country>& Collection();
    // The first entry whose Alpha2 equals the text exactly (case matters); nullptr when none does.
    static const ISO3166Country* FromAlpha2(const std::string& alpha2);
};
