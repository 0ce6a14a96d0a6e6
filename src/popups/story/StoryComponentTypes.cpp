/*
 * Registers the story component so that scene data can fill it: the holders by link, the pictures
 * and hold time by a settings reader.
 */
#include "popups/story/StoryComponentTypes.h"

#include <memory>
#include <string>
#include <vector>

#include "popups/frame/FrameComponentTypes.h"
#include "popups/story/ModalStoryIntro.h"

namespace Zintar {

void StoryComponentTypes::Register() {
    using S = ModalStoryIntro;
    PopupLinks<S>()
        .List("frameHolder", &S::frameHolder)
        .Read([](S& story, const engine::ComponentSettings& s) {
            std::vector<std::string> names;
            // Appends in list order, which is the order the story plays.
            if (s.Read("frames", names))
                for (const auto& name : names) story.frames.push_back(std::make_shared<engine::Sprite>(name, nullptr));
            s.Read("waitTime", story.waitTime);
        })
        .Register("ModalStoryIntro");
}

}  // namespace Zintar
