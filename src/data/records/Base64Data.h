#pragma once
// The shape in which a blob configuration row travels: one member "data"
// holding the base64 text of the row's JSON.
#include <string>

#include <nlohmann/json.hpp>

namespace Zintar {

struct Base64Data {
    std::string data;
};

NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(Base64Data, data)

}  // namespace Zintar
