/*
 * Serves clips and mixers from two in-memory maps, which registration in code and loading from
 * description files both fill. A load looks in the map first, so a registered asset wins over a
 * file at the same path; otherwise Load reads the JSON, hands it to ClipFrom or MixerFrom and
 * stores the result. Faults in a description surface as std::invalid_argument, which Load turns
 * into a log line and a null result, whereas AddClip and AddMixer let it reach the caller.
 */
#include "platform/engine/AudioResources.h"

#include <map>
#include <stdexcept>
#include <utility>
#include <vector>

#include "platform/engine/Debug.h"
#include "platform/engine/ResourceDescriptions.h"
#include "platform/engine/ResourceFiles.h"

namespace engine {

namespace {

// The transparent std::less<> lets a string_view be looked up without building a std::string.
struct Registry {
    std::map<std::string, std::shared_ptr<const AudioClip>, std::less<>> clips;
    std::map<std::string, std::shared_ptr<AudioMixer>, std::less<>> mixers;
};

Registry& State() {
    static Registry registry;
    return registry;
}

void CheckPath(const std::string& path, const char* op) {
    std::string reason;
    if (!ResourceFiles::IsValidPath(path, &reason))
        throw std::invalid_argument(std::string("AudioResources::") + op + ": refused the path '" + path + "': " + reason);
}

// Gives "Click" for "Sounds/Click" and the whole path when there is no slash.
std::string LastPart(std::string_view path) {
    const auto slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

// Runs before the members are read: it rejects a description that is not an object, and a misspelt
// key is reported instead of being ignored.
void OnlyKeys(const nlohmann::json& d, std::initializer_list<const char*> keys) {
    if (!d.is_object()) throw std::invalid_argument("the description must be an object");
    for (const auto& [key, _] : d.items()) {
        bool known = false;
        for (const char* k : keys) known = known || key == k;
        if (!known) throw std::invalid_argument("unknown key \"" + key + "\"");
    }
}

std::shared_ptr<const AudioClip> ClipFrom(std::string_view path, const nlohmann::json& d) {
    OnlyKeys(d, {"length"});
    auto it = d.find("length");
    if (it == d.end() || !it->is_number()) throw std::invalid_argument("\"length\" must be a number of seconds");
    return std::make_shared<const AudioClip>(LastPart(path), it->get<float>());
}

// Both keys are optional and a missing one gives an empty list. Only the JSON types are checked
// here; AudioMixer::Create checks the paths, the parent order and the numbers.
std::shared_ptr<AudioMixer> MixerFrom(std::string_view path, const nlohmann::json& d) {
    OnlyKeys(d, {"groups", "exposedParameters"});
    std::vector<std::string> groups;
    if (auto it = d.find("groups"); it != d.end()) {
        if (!it->is_array()) throw std::invalid_argument("\"groups\" must be an array of group paths");
        for (const auto& g : *it) {
            if (!g.is_string()) throw std::invalid_argument("\"groups\" must be an array of group paths");
            groups.push_back(g.get<std::string>());
        }
    }
    std::vector<std::pair<std::string, float>> parameters;
    if (auto it = d.find("exposedParameters"); it != d.end()) {
        if (!it->is_object()) throw std::invalid_argument("\"exposedParameters\" must map names to numbers");
        for (const auto& [name, value] : it->items()) {
            if (!value.is_number()) throw std::invalid_argument("the exposed parameter \"" + name + "\" must be a number");
            parameters.emplace_back(name, value.get<float>());
        }
    }
    return AudioMixer::Create(LastPart(path), groups, parameters);
}

template <class Asset, class Make>
Asset Load(std::map<std::string, Asset, std::less<>>& cache, std::string_view path, const char* suffix, Make make) {
    if (auto it = cache.find(path); it != cache.end()) return it->second;
    auto description = ResourceDescriptions::Read(path, suffix, "AudioResources");
    if (!description) return nullptr;
    try {
        Asset asset = make(path, *description);
        // Caching comes after make succeeds, so a missing or faulty description leaves no entry
        // and is read again at the next load.
        cache.emplace(std::string(path), asset);
        return asset;
    } catch (const std::invalid_argument& e) {
        Debug::LogError("AudioResources: the description of '" + std::string(path) + "' (" + suffix +
                        ") is faulty: " + e.what());
        return nullptr;
    }
}

}  // namespace

void AudioResources::AddClip(std::string path, std::shared_ptr<const AudioClip> clip) {
    CheckPath(path, "AddClip");
    if (!clip) throw std::invalid_argument("AudioResources::AddClip: no clip for '" + path + "'");
    // Only the map entry is replaced; whoever loaded the earlier clip keeps that object.
    State().clips.insert_or_assign(std::move(path), std::move(clip));
}

void AudioResources::AddMixer(std::string path, std::shared_ptr<AudioMixer> mixer) {
    CheckPath(path, "AddMixer");
    if (!mixer) throw std::invalid_argument("AudioResources::AddMixer: no mixer for '" + path + "'");
    State().mixers.insert_or_assign(std::move(path), std::move(mixer));
}

std::shared_ptr<const AudioClip> AudioResources::LoadClip(std::string_view path) {
    return Load(State().clips, path, ".clip.json", ClipFrom);
}

// The shared mixer is mutable, so a SetFloat through one holder is seen by the others.
std::shared_ptr<AudioMixer> AudioResources::LoadMixer(std::string_view path) {
    return Load(State().mixers, path, ".mixer.json", MixerFrom);
}

void AudioResources::ResetForTests() { State() = {}; }

}  // namespace engine
