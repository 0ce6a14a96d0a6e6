#pragma once
// A data asset holding a list of strings (the scene manager's lists of
// resource paths and bundle names).
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace Zintar {

struct StringListAsset {
    std::vector<std::string> strings;

    NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(StringListAsset, strings)
};

}  // namespace Zintar
