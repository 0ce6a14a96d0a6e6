#pragma once
// The game's title, as a data record.
#include <string>

#include <nlohmann/json.hpp>

namespace Zintar {

struct GameIdentity {
    std::string title;

    NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(GameIdentity, title)
};

}  // namespace Zintar
