#pragma once
// Reading an animator's clip-override table.
#include <memory>
#include <string>
#include <utility>

#include "foundation/scene/Sequence.h"
#include "platform/engine/AnimationClip.h"

namespace Zintar {

class ClipOverrideExtensions {
public:
    using ClipPair =
        std::pair<std::shared_ptr<engine::AnimationClip>, std::shared_ptr<engine::AnimationClip>>;

    // "<source> => <override>\n" per pair in table order, a missing clip as "null".
    static std::string GetDump(const engine::AnimationClipOverrides& overrides);
    // The pairs whose override is set and is not the source clip, in table
    // order. The table must outlive the sequence.
    static Sequence<ClipPair> GetActivePairs(const engine::AnimationClipOverrides& overrides);
};

}  // namespace Zintar
