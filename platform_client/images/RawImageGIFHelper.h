// RawImageGIFHelper: plays the frames of a downloaded GIF on the raw image of its own object, each
// frame for its own delay divided by the speed, looping for ever; a still picture is shown at once.
// RawImageGifExtensions offers the same as one-line calls on a raw image, adding the helper when
// the image has none. A scene component; main thread; advances with scaled time while active.
#pragma once

#include "engine/core/Component.h"
#include "engine/ui/Graphic.h"
#include "platform_client/images/RemoteImageCache.h"

namespace KorrinSDK {

class RawImageGIFHelper : public engine::MonoBehaviour {
public:
    RemoteImageCache::Image data;
    float speed = 1;       // 0 holds the current frame
    float frameTimer = 0;  // seconds on the current frame
    int frameIndex = 0;    // taken modulo the frame count
    bool isPlaying = false;

    // Binds the image and restarts: frame 0 shows at once (the still texture for a still picture).
    void Play(RemoteImageCache::Image image, float playSpeed);
    void SetSpeed(float value) { speed = value; }
    // Jumps to frame n while playing; the time on the frame is kept. Negative n counts as 0.
    void ShowFrame(int n);
    engine::RawImage* GetImage() const;
    engine::Texture2D* GetCurrentFrame() const;
    float GetCurrentDelay() const;

protected:
    void Update() override;

private:
    int Current() const;
    void ShowCurrent();
};

class RawImageGifExtensions {
public:
    static void PlayGif(engine::RawImage* image, RemoteImageCache::Image data, float speed = 1);
    static void SetGifSpeed(engine::RawImage* image, float speed);
    static void ShowGifFrame(engine::RawImage* image, int frame);

private:
    static RawImageGIFHelper* HelperOf(engine::RawImage* image);
};

}  // namespace KorrinSDK
