#pragma once
// Stored form of the element lists that state rows hold: a JSON array of
// {"type", "key", "value"} objects. Null entries in stored text carry nothing
// and are dropped on reading, so the lists the models work on hold no absent
// elements.
#include <nlohmann/json_fwd.hpp>

#include "contracts/economy/GameElementData.h"

namespace Zintar::GameElementListJson {

nlohmann::json Write(const GameElementList& list);
// A missing or null value reads as the empty list; anything else that is not
// an array throws nlohmann's type error, as a mis-typed field does.
GameElementList Read(const nlohmann::json& json);

}  // namespace Zintar::GameElementListJson
