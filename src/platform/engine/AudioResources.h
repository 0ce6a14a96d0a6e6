#pragma once
// Audio assets by resource path: clips ("Sounds/Click") and mixers
// ("ZRMasterMixer"). Each is registered in code or described by a file under
// <content>/resources, read at its first load and kept (later loads give the
// same object):
//   <path>.clip.json   { "length": 0.4 }        the clip's name is the path's last part
//   <path>.mixer.json  { "groups": ["Master", "Master/Main", "Master/Music"],
//                        "exposedParameters": { "MusicVolume": 0 } }
// Unknown keys and values of the wrong kind make a description faulty.
#include <memory>
#include <string>
#include <string_view>

#include "platform/engine/AudioClip.h"
#include "platform/engine/AudioMixer.h"

namespace engine {

class AudioResources {
public:
    // Replace an earlier registration. Throw std::invalid_argument for a
    // refused path (ResourceFiles::IsValidPath) or no asset.
    static void AddClip(std::string path, std::shared_ptr<const AudioClip> clip);
    static void AddMixer(std::string path, std::shared_ptr<AudioMixer> mixer);

    // None when there is none (nothing logged); a refused path or a faulty
    // description is logged on the engine's error channel.
    static std::shared_ptr<const AudioClip> LoadClip(std::string_view path);
    static std::shared_ptr<AudioMixer> LoadMixer(std::string_view path);

    static void ResetForTests();
};

}  // namespace engine
