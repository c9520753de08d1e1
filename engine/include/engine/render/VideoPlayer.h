// VideoPlayer: plays a video from an address into a render texture. This engine decodes no video:
// a playing player runs through `length` seconds of real time (3 by default) and raises
// loopPointReached at its end, then starts over when looping and stops otherwise. What it shows
// in the target texture is a flat frame. Main thread.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/render/Texture.h"

namespace engine {

enum class VideoSource { VideoClip, Url };
enum class VideoRenderMode { CameraFarPlane, CameraNearPlane, RenderTexture, MaterialOverride, APIOnly };
enum class VideoAudioOutputMode { None, AudioSource, Direct, APIOnly };

class VideoPlayer : public MonoBehaviour {
public:
    VideoSource source = VideoSource::VideoClip;
    std::string url;
    VideoRenderMode renderMode = VideoRenderMode::CameraFarPlane;
    Ref<RenderTexture> targetTexture;
    VideoAudioOutputMode audioOutputMode = VideoAudioOutputMode::Direct;
    bool isLooping = false;
    double length = 3.0;

    Event<VideoPlayer*> loopPointReached;

    bool isPlaying() const { return playing_; }
    double time() const { return time_; }
    void Play();
    void Stop();
    void Update() override;

private:
    bool playing_ = false;
    double time_ = 0;
};

}  // namespace engine
