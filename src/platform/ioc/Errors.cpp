/*
 * Turns a type key into a readable name for messages.
 */
#include "platform/ioc/Errors.h"

#include "platform/engine/TypeRegistry.h"

namespace ioc {

std::string KeyName(std::type_index key) { return engine::DemangledName(key.name()); }

}  // namespace ioc
