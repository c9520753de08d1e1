/*
 * Plays a GIF by counting scaled time in Update and handing the current frame to the raw image on
 * the same object. Play binds the picture and resets the timer and index that ShowFrame and Update
 * then move; every index goes through Current, so it may run past the last frame. The static
 * extension calls find or add the helper and forward to it.
 */
#include "platform_client/images/RawImageGIFHelper.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/time/Time.h"

namespace KorrinSDK {

void RawImageGIFHelper::Play(RemoteImageCache::Image image, float playSpeed) {
    // The helper's share of the image keeps its textures alive while the raw image shows them
    // through a plain pointer.
    data = std::move(image);
    speed = playSpeed;
    frameTimer = 0;
    frameIndex = 0;
    isPlaying = data && data->HasFrames();
    if (isPlaying) {
        ShowCurrent();
    } else if (engine::RawImage* raw = GetImage()) {
        // A still picture shows its one texture; a null image clears whatever was shown before.
        raw->set_texture(data ? data->texture.get() : nullptr);
    }
}

void RawImageGIFHelper::ShowFrame(int n) {
    if (!isPlaying) return;
    frameIndex = n < 0 ? 0 : n;
    ShowCurrent();
}

engine::RawImage* RawImageGIFHelper::GetImage() const {
    return GetComponent<engine::RawImage>();
}

int RawImageGIFHelper::Current() const {
    // Divides by the frame count, so callers must first make sure that data has frames.
    return frameIndex % static_cast<int>(data->frames.size());
}

engine::Texture2D* RawImageGIFHelper::GetCurrentFrame() const {
    if (!data || !data->HasFrames()) return nullptr;
    return data->frames[Current()].get();
}

float RawImageGIFHelper::GetCurrentDelay() const {
    if (!data || data->frameDelays.empty()) return 0;
    return data->frameDelays[frameIndex % static_cast<int>(data->frameDelays.size())];
}

void RawImageGIFHelper::ShowCurrent() {
    if (engine::RawImage* raw = GetImage()) raw->set_texture(GetCurrentFrame());
}

void RawImageGIFHelper::Update() {
    if (!isPlaying || speed == 0 || !data || !data->HasFrames()) return;
    // Speed scales the time, not the delay: at speed 2 a 0.1 second frame lasts 0.05 seconds.
    frameTimer += speed * engine::Time::deltaTime();
    if (frameTimer > GetCurrentDelay()) {
        // Wraps before the count overflows; the shown frame is the same.
        frameIndex = Current() + 1;
        ShowCurrent();
        // Time beyond the delay is dropped, so one Update moves on by at most one frame, even
        // after a long hitch.
        frameTimer = 0;
    }
}

RawImageGIFHelper* RawImageGifExtensions::HelperOf(engine::RawImage* image) {
    if (!image) return nullptr;
    auto* helper = image->GetComponent<RawImageGIFHelper>();
    // Adding on demand means that even a speed or frame call leaves a helper on the object; until
    // Play binds a GIF, ShowFrame does nothing there.
    return helper ? helper : image->gameObject()->AddComponent<RawImageGIFHelper>();
}

void RawImageGifExtensions::PlayGif(engine::RawImage* image, RemoteImageCache::Image data, float speed) {
    if (RawImageGIFHelper* helper = HelperOf(image)) helper->Play(std::move(data), speed);
}

void RawImageGifExtensions::SetGifSpeed(engine::RawImage* image, float speed) {
    if (RawImageGIFHelper* helper = HelperOf(image)) helper->SetSpeed(speed);
}

void RawImageGifExtensions::ShowGifFrame(engine::RawImage* image, int frame) {
    if (RawImageGIFHelper* helper = HelperOf(image)) helper->ShowFrame(frame);
}

}  // namespace KorrinSDK

ENGINE_REGISTER(KorrinSDK::RawImageGIFHelper, "KorrinSDK.RawImageGIFHelper", engine::MonoBehaviour) {
    type.Field("speed", &KorrinSDK::RawImageGIFHelper::speed);
}
