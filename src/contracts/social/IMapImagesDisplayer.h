#pragma once
// The map component that shows a picture at a level station (the player's
// and the friends' pictures of the social map view).
#include <memory>

namespace engine {
class Texture2D;
}

namespace Zintar {

class IMapImagesDisplayer {
public:
    virtual ~IMapImagesDisplayer() = default;
    virtual void DisplayImageForLevel(int level, std::shared_ptr<engine::Texture2D> texture) = 0;
};

}  // namespace Zintar
