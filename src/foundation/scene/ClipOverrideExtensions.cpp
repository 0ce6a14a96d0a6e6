/*
 * Turns a clip-override table into text or into a lazy sequence of the pairs that really replace
 * something.
 */
#include "foundation/scene/ClipOverrideExtensions.h"

#include "platform/engine/TextFormat.h"

namespace Zintar {

namespace {

std::string ClipName(const std::shared_ptr<engine::AnimationClip>& clip) {
    return clip ? clip->name() : "null";
}

}  // namespace

std::string ClipOverrideExtensions::GetDump(const engine::AnimationClipOverrides& overrides) {
    std::string text;
    for (const auto& [source, replacement] : overrides)
        text += engine::TextFormat::Format("{0} => {1}\n", ClipName(source), ClipName(replacement));
    return text;
}

Sequence<ClipOverrideExtensions::ClipPair> ClipOverrideExtensions::GetActivePairs(
    const engine::AnimationClipOverrides& overrides) {
    const auto* table = &overrides;
    return Sequence<ClipPair>::FromSteps([table] {
        // Each walk gets its own index starting at 0, so walks do not disturb one another; only
        // the pointer to the table is shared.
        return [table, index = std::size_t{0}]() mutable -> std::optional<ClipPair> {
            while (index < table->size()) {
                const ClipPair& pair = (*table)[index++];
                // Compares the pointers, so a different clip object with an equal name still
                // counts as a replacement.
                if (pair.second && pair.second != pair.first) return pair;
            }
            return std::nullopt;
        };
    });
}

}  // namespace Zintar
