/*
 * Runs playback as a small state machine of flags. On an unprepared player, Prepare and Play only
 * record what is wanted; the next OnUpdate calls FinishPreparing, which marks the player prepared
 * or reports an error, and later updates advance the frame counter.
 */
#include "platform/engine/VideoPlayer.h"

#include <filesystem>
#include <vector>

namespace engine {

void VideoPlayer::Prepare() {
    if (prepared_) return;
    preparing_ = true;
}

void VideoPlayer::Play() {
    if (prepared_) {
        playing_ = true;
        return;
    }
    playWhenPrepared_ = true;
    Prepare();
}

void VideoPlayer::Stop() {
    playing_ = false;
    playWhenPrepared_ = false;
    preparing_ = false;
    prepared_ = false;
    frame_ = 0;
}

// Both listener kinds draw ids from one counter, so an id never matches a listener of the other
// kind.
int VideoPlayer::AddPrepareCompleted(PreparedHandler handler) {
    preparedHandlers_[nextId_] = std::move(handler);
    return nextId_++;
}
void VideoPlayer::RemovePrepareCompleted(int id) { preparedHandlers_.erase(id); }
int VideoPlayer::AddErrorReceived(ErrorHandler handler) {
    errorHandlers_[nextId_] = std::move(handler);
    return nextId_++;
}
void VideoPlayer::RemoveErrorReceived(int id) { errorHandlers_.erase(id); }

void VideoPlayer::OnStart() {
    if (playOnAwake) Play();
}

void VideoPlayer::FinishPreparing() {
    preparing_ = false;
    std::string error;
    if (source == VideoSource::VideoClip) {
        if (!clip) error = "no source";
    } else {
        std::string path = url;
        if (path.rfind("file://", 0) == 0) path = path.substr(7);
        if (path.empty()) error = "no source";
        else if (!std::filesystem::is_regular_file(path))
            error = "file not found: " + path;
    }
    if (!error.empty()) {
        playWhenPrepared_ = false;
        // Handlers run from a copy, since one may add or remove listeners, which would disturb a
        // walk over the map.
        std::vector<ErrorHandler> handlers;
        for (const auto& [id, h] : errorHandlers_) handlers.push_back(h);
        for (auto& h : handlers) h(*this, error);
        return;
    }
    prepared_ = true;
    if (!texture_) texture_ = std::make_shared<Texture2D>(16, 9);
    std::vector<PreparedHandler> handlers;
    for (const auto& [id, h] : preparedHandlers_) handlers.push_back(h);
    for (auto& h : handlers) h(*this);
    // Read after the handlers have run, so a handler that calls Stop cancels the pending playback.
    if (playWhenPrepared_) {
        playWhenPrepared_ = false;
        playing_ = true;
    }
}

void VideoPlayer::OnUpdate() {
    if (preparing_) {
        FinishPreparing();
        return;
    }
    if (!playing_) return;
    ++frame_;
    // The count is checked after the step: with frameCount 3 a player stops at frame 3, while a
    // looping one goes 0, 1, 2 and back to 0.
    if (!isLooping && source == VideoSource::VideoClip && clip && frame_ >= clip->frameCount) playing_ = false;
    if (isLooping && source == VideoSource::VideoClip && clip && clip->frameCount > 0 && frame_ >= clip->frameCount)
        frame_ = 0;
}

}  // namespace engine
