#pragma once
// Animation clips as the animator's data: a named clip of a length in
// seconds, and an override table that swaps clips of an animator graph.
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine {

class AnimationClip {
public:
    explicit AnimationClip(std::string name, float length = 0) : name_(std::move(name)), length_(length) {}
    const std::string& name() const { return name_; }
    float length() const { return length_; }

private:
    std::string name_;
    float length_;
};

// The pairs (source clip, override clip) of an animator's override table, in
// table order; either side may be missing.
using AnimationClipOverrides =
    std::vector<std::pair<std::shared_ptr<AnimationClip>, std::shared_ptr<AnimationClip>>>;

}  // namespace engine
