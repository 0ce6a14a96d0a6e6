#pragma once
// The engine's video player and the UI's raw image that shows a texture.
//
// VideoPlayer rules:
//   - The source is a clip (`clip`) or a URL (`url`: a file path, with or
//     without "file://"). Prepare() starts preparing; at the next update of
//     the component the player is prepared (a clip, or a URL naming a file
//     that exists) or reports an error ("file not found: <path>", or "no
//     source" when there is none) to its error listeners.
//   - Play() on an unprepared player prepares it and plays once prepared.
//     While playing, the frame counter advances one frame per update;
//     a looping player never ends, another stops at the clip's frame count
//     (a URL plays without end).
//   - Stop() stops and rewinds; the player must be prepared again.
//   - Listeners added while a notice is delivered are called from the next one.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Texture.h"

namespace engine {

struct VideoClip {
    std::string name;
    std::int64_t frameCount = 0;
};

enum class VideoSource { VideoClip, Url };

class VideoPlayer final : public Component {
public:
    using PreparedHandler = std::function<void(VideoPlayer&)>;
    using ErrorHandler = std::function<void(VideoPlayer&, const std::string&)>;

    VideoSource source = VideoSource::VideoClip;
    std::shared_ptr<VideoClip> clip;
    std::string url;
    bool playOnAwake = true;
    bool isLooping = false;

    void Prepare();
    void Play();
    void Stop();
    bool isPrepared() const { return prepared_; }
    bool isPlaying() const { return playing_; }
    std::int64_t frame() const { return frame_; }
    // The picture being played; none before the player was prepared.
    const std::shared_ptr<Texture>& texture() const { return texture_; }

    int AddPrepareCompleted(PreparedHandler handler);
    void RemovePrepareCompleted(int id);
    int AddErrorReceived(ErrorHandler handler);
    void RemoveErrorReceived(int id);
    std::size_t ListenerCount() const { return preparedHandlers_.size() + errorHandlers_.size(); }

protected:
    void OnStart() override;
    void OnUpdate() override;

private:
    void FinishPreparing();

    bool preparing_ = false;
    bool prepared_ = false;
    bool playing_ = false;
    bool playWhenPrepared_ = false;
    std::int64_t frame_ = 0;
    std::shared_ptr<Texture> texture_;
    int nextId_ = 1;
    std::map<int, PreparedHandler> preparedHandlers_;
    std::map<int, ErrorHandler> errorHandlers_;
};

class RawImage final : public CopyableComponent<RawImage> {
public:
    std::shared_ptr<Texture> texture;
};

}  // namespace engine
