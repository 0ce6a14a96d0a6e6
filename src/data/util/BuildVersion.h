#pragma once
// The build's version number, carried by a scene component.
#include <string_view>

#include "platform/engine/Component.h"

namespace Zintar {

class BuildVersion : public engine::CopyableComponent<BuildVersion> {
public:
    static constexpr std::string_view versionNumber = "1.0.7";
};

}  // namespace Zintar
