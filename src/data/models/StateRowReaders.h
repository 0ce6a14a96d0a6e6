#pragma once
// The readers of player-state rows, by state name, and of shared-state rows,
// by table name. Every record type a state or shared-state model is made for
// registers, before main, the very reader its model loads a row with
// (StateModel and SharedStateModel do it), so a row that comes from outside (a
// download) can be checked before it is written over a good one.
//
// Rules:
// - Names are resolved at the first check, not at registration, so no record
//   is made while the program starts.
// - A name no reader is registered for is a state this program does not read:
//   its rows pass unchecked.
// - Thread-safe; readers are pure functions of the row text.
#include <functional>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace Zintar::StateRowReaders {

// Throws when the row does not read as the record.
using Reader = std::function<void(const nlohmann::json& row)>;

// Always true (a value to initialise a static with).
bool Register(std::function<std::string()> stateName, Reader reader);

// Whether the row text reads as the named state's or table's record (an empty
// text reads as "{}", as a state model loads it); false with the reader's
// message in `reason`.
bool Reads(const std::string& stateName, const std::string& text, std::string& reason);

}  // namespace Zintar::StateRowReaders
