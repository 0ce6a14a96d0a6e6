#pragma once
// An audio mixer: a tree of named groups that sources send their output to,
// and exposed float parameters (volumes and the like) set by name.
//
// Groups are given by path from the root group ("Master", "Master/Music");
// a group's name is the last part of its path.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

class AudioMixer;

class AudioMixerGroup {
public:
    AudioMixerGroup(std::string path, std::weak_ptr<AudioMixer> mixer);
    const std::string& name() const { return name_; }
    const std::string& path() const { return path_; }
    // None once the mixer is gone.
    std::shared_ptr<AudioMixer> audioMixer() const { return mixer_.lock(); }

private:
    std::string path_;
    std::string name_;
    std::weak_ptr<AudioMixer> mixer_;
};

class AudioMixer : public std::enable_shared_from_this<AudioMixer> {
    struct Key {
        explicit Key() = default;
    };

public:
    // Throws std::invalid_argument for an empty or repeated group path, a
    // path with an empty name or whose parent group is not listed before it,
    // more than one root, and exposed parameters with an empty or repeated
    // name or a value that is not finite.
    static std::shared_ptr<AudioMixer> Create(std::string name, const std::vector<std::string>& groupPaths,
                                              const std::vector<std::pair<std::string, float>>& exposedParameters = {});

    const std::string& name() const { return name_; }
    // In the order given.
    const std::vector<std::shared_ptr<AudioMixerGroup>>& groups() const { return groups_; }
    // The groups whose path contains the text, in order.
    std::vector<std::shared_ptr<AudioMixerGroup>> FindMatchingGroups(std::string_view subPath) const;

    // False (nothing changed) for a name that is not exposed or a value that is not finite.
    bool SetFloat(std::string_view name, float value);
    // False (value untouched) for a name that is not exposed.
    bool GetFloat(std::string_view name, float& value) const;

    // Made only by Create.
    AudioMixer(Key, std::string name);

private:
    std::string name_;
    std::vector<std::shared_ptr<AudioMixerGroup>> groups_;
    std::map<std::string, float, std::less<>> parameters_;
};

}  // namespace engine
