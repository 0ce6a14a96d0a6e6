/*
 * Builds a mixer from flat lists of group paths and parameters, checking each entry before it is
 * stored, so a caller gets a complete mixer or an exception. Groups are fixed by Create, and
 * afterwards SetFloat changes only the values of parameters that exist. The mixer owns its groups,
 * while each group points back weakly, so the two do not keep each other alive.
 */
#include "platform/engine/AudioMixer.h"

#include <cmath>
#include <set>
#include <stdexcept>

namespace engine {

AudioMixerGroup::AudioMixerGroup(std::string path, std::weak_ptr<AudioMixer> mixer)
    : path_(std::move(path)), mixer_(std::move(mixer)) {
    // For "Master/Music" the last slash is at 6 and the name is "Music"; a root path has no slash
    // and is its own name.
    const auto slash = path_.rfind('/');
    name_ = slash == std::string::npos ? path_ : path_.substr(slash + 1);
}

AudioMixer::AudioMixer(Key, std::string name) : name_(std::move(name)) {}

std::shared_ptr<AudioMixer> AudioMixer::Create(std::string name, const std::vector<std::string>& groupPaths,
                                               const std::vector<std::pair<std::string, float>>& exposedParameters) {
    // Throws on each call, so the code after a failed check is not reached.
    auto fail = [&](const std::string& why) { throw std::invalid_argument("AudioMixer '" + name + "': " + why); };
    auto mixer = std::make_shared<AudioMixer>(Key{}, name);
    std::set<std::string, std::less<>> seen;
    for (const auto& path : groupPaths) {
        if (path.empty()) fail("a group path is empty");
        if (path.front() == '/' || path.back() == '/' || path.find("//") != std::string::npos)
            fail("the group path '" + path + "' has an empty name");
        if (!seen.insert(path).second) fail("the group '" + path + "' is listed twice");
        // A path without a slash is a root and must come first; "Master/Music" needs "Master" in
        // seen already, so parents precede children in groups_.
        const auto slash = path.rfind('/');
        if (slash == std::string::npos) {
            if (!mixer->groups_.empty()) fail("the group '" + path + "' is a second root");
        } else if (!seen.contains(std::string_view(path).substr(0, slash))) {
            fail("the parent of the group '" + path + "' is not listed before it");
        }
        mixer->groups_.push_back(std::make_shared<AudioMixerGroup>(path, mixer));
    }
    for (const auto& [parameter, value] : exposedParameters) {
        if (parameter.empty()) fail("an exposed parameter has no name");
        if (!std::isfinite(value)) fail("the exposed parameter '" + parameter + "' is not finite");
        if (!mixer->parameters_.emplace(parameter, value).second) fail("the parameter '" + parameter + "' is exposed twice");
    }
    return mixer;
}

// An empty text is found in every path and so returns all groups.
std::vector<std::shared_ptr<AudioMixerGroup>> AudioMixer::FindMatchingGroups(std::string_view subPath) const {
    std::vector<std::shared_ptr<AudioMixerGroup>> out;
    for (const auto& g : groups_)
        if (g->path().find(subPath) != std::string::npos) out.push_back(g);
    return out;
}

bool AudioMixer::SetFloat(std::string_view name, float value) {
    auto it = parameters_.find(name);
    if (it == parameters_.end() || !std::isfinite(value)) return false;
    it->second = value;
    return true;
}

bool AudioMixer::GetFloat(std::string_view name, float& value) const {
    auto it = parameters_.find(name);
    if (it == parameters_.end()) return false;
    value = it->second;
    return true;
}

}  // namespace engine
