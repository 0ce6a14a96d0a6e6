/*
 * Error reporting for the typed load templates in the header, whose catch blocks call these
 * functions when a row's text does not map to its record.
 */
#include "data/db/IGameDB.h"

#include "platform/engine/Debug.h"

namespace Zintar {

void IGameDB::LogStateMappingFailure(const std::string& stateName, const std::string& message) {
    engine::Debug::LogError("GameDB state " + stateName + " does not map: " + message);
    engine::Debug::LogError("GameDB failed loading state: " + stateName);
}

// Logged once per load, at the first bad row; LoadConfig then returns an empty list, dropping rows
// already mapped.
void IGameDB::LogConfigMappingFailure(const std::string& typeName, const std::string& message) {
    engine::Debug::LogError(typeName + ":GameDB Loading config item failed by model exception:\nException message: " +
                            message);
}

// Logged per bad row; LoadSharedState keeps the others.
void IGameDB::LogSharedMappingFailure(const std::string& message, const std::string& rowText) {
    engine::Debug::LogError("GameDB Loading shared item failed by  exception:\nException message: " + message +
                            "\nSkipped item: " + rowText);
}

}  // namespace Zintar
