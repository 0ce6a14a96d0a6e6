/*
 * Supplies commands with their injected logger and a log tag taken from the runtime class.
 */
#include "kernel/ioc/GameCommand.h"

#include <typeinfo>

#include "platform/engine/TypeRegistry.h"

namespace Zintar {

void GameCommand::Inject(ioc::Injector& in) { in.Into(logger); }

const std::string& GameCommand::Tag() const {
    if (!tagSet_) {
        tag_ = engine::SimpleTypeName(engine::DemangledName(typeid(*this)));
        tagSet_ = true;
    }
    return tag_;
}

// Clearing the flag makes the read below replace even a tag set by hand.
void GameCommand::SetTag() {
    tagSet_ = false;
    Tag();
}

}  // namespace Zintar
