/*
 * Plays no picture: it counts unscaled time up to length and then raises loopPointReached.
 */
#include "engine/render/VideoPlayer.h"

#include "engine/core/TypeRegistry.h"
#include "engine/time/Time.h"

namespace engine {

void VideoPlayer::Play() {
    // Play during playback does not restart it.
    if (!playing_) time_ = 0;
    playing_ = true;
}

void VideoPlayer::Stop() {
    playing_ = false;
    time_ = 0;
}

void VideoPlayer::Update() {
    if (!playing_) return;
    time_ += Time::unscaledDeltaTime();
    if (time_ + 1e-9 < length) return;
    // State is settled before the event, so a handler may call Play or Stop.
    time_ = 0;
    if (!isLooping) playing_ = false;
    loopPointReached.Raise(this);
}

ENGINE_REGISTER(VideoPlayer, "Engine.Video.VideoPlayer", MonoBehaviour) {
    type.Field("url", &VideoPlayer::url).Field("isLooping", &VideoPlayer::isLooping).Field("length", &VideoPlayer::length);
}

}  // namespace engine
