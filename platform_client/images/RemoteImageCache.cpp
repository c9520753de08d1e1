// GCC 12 at -O2 reports the result a finished coroutine hands over (a shared_ptr in an optional)
// as maybe uninitialised, a false report; it is kept from failing the build for this file's tasks.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include "platform_client/images/RemoteImageCache.h"

#include <algorithm>
#include <map>
#include <span>

#include "engine/diag/Debug.h"
#include "engine/net/Http.h"
#include "engine/render/GifDecoder.h"
#include "platform_client/net/KorrinRequestRunner.h"
#include "platform_client/util/ExternalAddress.h"
#include "engine/core/Engine.h"

namespace KorrinSDK {
namespace {

// An address moves from downloading to cachedImages when its download succeeds, and just leaves
// downloading when it fails.
struct CacheState {
    std::vector<RemoteImageCache::Image> cachedImages;
    // Downloads under way, by address: later requests for the same address wait for them.
    std::map<std::string, engine::Task<RemoteImageCache::Image>> downloading;
};

CacheState& State() {
    static CacheState* state = new CacheState();  // outlives static teardown; emptied by tests
    return *state;
}

// Compares the whole address text, so two spellings of one address count as two pictures. Returns
// null when nothing matches.
RemoteImageCache::Image Find(const std::string& address) {
    for (const auto& image : State().cachedImages) {
        if (image->URL == address) return image;
    }
    return nullptr;
}

// Looks for the letters anywhere in the first 50 bytes, whatever the address or content type says.
// Another file that happens to match goes to the GIF decoder and is refused if that fails.
bool LooksLikeGif(const std::string& bytes) {
    return bytes.substr(0, 50).find("GIF") != std::string::npos;
}

// The lower bound also catches a PNG side too large for int, which HeaderSize turns into a
// negative number.
bool WithinSize(int width, int height) {
    return width > 0 && height > 0 && width <= RemoteImageCache::kMaxSide && height <= RemoteImageCache::kMaxSide;
}

// The picture's size from its header (PNG or JPEG), read before decoding so that a small file that
// claims a huge picture is refused without allocating it; false when the header does not read.
bool HeaderSize(const std::string& bytes, int& width, int& height) {
    // Goes through unsigned char so that bytes from 0x80 up are not sign-extended before the
    // shifts.
    auto byte = [&](std::size_t i) { return static_cast<unsigned>(static_cast<unsigned char>(bytes[i])); };
    if (bytes.size() >= 24 && bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") == 0) {
        // A PNG stores its sides as big-endian 32-bit numbers right after the signature and the
        // first chunk's length and type: bytes 0, 0, 1, 0 give 256.
        width = static_cast<int>((byte(16) << 24) | (byte(17) << 16) | (byte(18) << 8) | byte(19));
        height = static_cast<int>((byte(20) << 24) | (byte(21) << 16) | (byte(22) << 8) | byte(23));
        return true;
    }
    if (bytes.size() < 4 || byte(0) != 0xFF || byte(1) != 0xD8) return false;
    // Walks the JPEG segments from just after the two-byte start marker. The bound keeps every
    // read, up to at + 8, inside the file.
    for (std::size_t at = 2; at + 9 < bytes.size();) {
        if (byte(at) != 0xFF) return false;
        const unsigned marker = byte(at + 1);
        const std::size_t length = (byte(at + 2) << 8) | byte(at + 3);
        // Markers C0 to CF open a frame header, except C4, C8 and CC, which carry tables or are
        // reserved. In a frame header the height comes before the width, after one precision byte.
        const bool frameHeader = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frameHeader) {
            height = static_cast<int>((byte(at + 5) << 8) | byte(at + 6));
            width = static_cast<int>((byte(at + 7) << 8) | byte(at + 8));
            return true;
        }
        // The length counts its own two bytes, so a smaller value is malformed. The marker's two
        // bytes are not counted, hence the extra 2 in the step: a segment at 2 with length 16
        // leads to 20.
        if (length < 2) return false;
        at += 2 + length;
    }
    return false;
}

}  // namespace

// Answers from the cache, else joins a running download, else starts one. The address is taken by
// value so that it stays valid while the coroutine is suspended.
engine::Task<RemoteImageCache::Image> RemoteImageCache::DownloadIconImage(std::string address, Action action,
                                                                          bool limit) {
    if (address.empty()) co_return nullptr;
    Image image = Find(address);
    if (!image) {
        auto& downloading = State().downloading;
        auto running = downloading.find(address);
        if (running == downloading.end()) {
            engine::Task<Image> download = Fetch(address, limit);
            // Fetch can finish without suspending, for example on a refused address, and its
            // clean-up has then already run. Storing the finished task would leave an entry that
            // nothing erases, and later requests would get the old result instead of a new try.
            if (!download.IsCompleted()) downloading.emplace(address, download);
            image = co_await download;
        } else {
            // Waits on a copy of the task, because Fetch erases the map entry as it ends and the
            // iterator is then no longer valid.
            engine::Task<Image> download = running->second;
            image = co_await download;
        }
    }
    // Each caller that waited on a shared download runs its own action here; a cached picture
    // reaches this point without waiting.
    if (image && action) action(image);
    co_return image;
}

engine::Task<RemoteImageCache::Image> RemoteImageCache::Fetch(std::string address, bool limit) {
    // The destructor runs on every way out of Fetch, so a failed address can be requested again.
    // Erasing an address that was never entered does nothing.
    struct Done {
        std::string address;
        ~Done() { State().downloading.erase(address); }
    } done{address};
    if (!ExternalAddress::IsHttps(address)) {
        engine::Debug::LogWarning("image address refused (https only): " + ExternalAddress::Redacted(address));
        co_return nullptr;
    }
    // Exceptions from sending or decoding become a null result, so everyone waiting on this task
    // sees an ordinary failure.
    try {
        engine::HttpRequest request;
        request.url = address;
        request.maxBodyBytes = kMaxBytes;
        engine::HttpResponse reply = co_await KorrinRequestRunner::Client().SendAsync(std::move(request));
        if (reply.status < 200 || reply.status > 299) {
            engine::Debug::Log("image download failed (" + std::to_string(reply.status) + " " + reply.error +
                               "): " + ExternalAddress::Redacted(address));
            co_return nullptr;
        }
        std::shared_ptr<ImageData> decoded = Decode(address, reply.body, limit);
        if (!decoded) co_return nullptr;
        // Set while the data is still writable: from the cache on it is shared as a pointer to
        // const.
        decoded->isReady = true;
        State().cachedImages.push_back(decoded);
        co_return decoded;
    } catch (const std::exception& error) {
        engine::Debug::Log(std::string("image download failed: ") + error.what());
        co_return nullptr;
    }
}

// Builds the textures for one answer body and returns null when it is refused. It touches no cache
// state; Fetch stores the result.
std::shared_ptr<RemoteImageCache::ImageData> RemoteImageCache::Decode(const std::string& address,
                                                                      const std::string& bytes, bool limit) {
    auto data = std::make_shared<ImageData>();
    data->URL = address;
    // The view borrows the body's bytes without copying them, so it must not outlive this call.
    const std::span<const uint8_t> view(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    if (LooksLikeGif(bytes)) {
        engine::GifImage gif = engine::GifDecoder::Decode(view);
        if (!gif.ok() || !WithinSize(gif.width, gif.height)) {
            engine::Debug::Log("image refused, not a GIF within budget (" + gif.error +
                               "): " + ExternalAddress::Redacted(address));
            return nullptr;
        }
        const std::size_t cap = limit ? kLimitedFrames : kMaxFrames;
        // Taking the smallest of the three keeps frames and delays the same length. A GIF of 600
        // frames and delays gives 100 with limit and 400 without.
        const std::size_t count = std::min({gif.frames.size(), gif.delaysSeconds.size(), cap});
        for (std::size_t i = 0; i < count; ++i) {
            auto frame = std::make_unique<engine::Texture2D>(gif.width, gif.height);
            frame->SetPixels32(gif.frames[i]);
            frame->Apply();
            data->frames.push_back(std::move(frame));
            data->frameDelays.push_back(gif.delaysSeconds[i]);
        }
        return data;
    }
    int width = 0, height = 0;
    // Checked before LoadImage, so an oversized claim costs no decoding. A format other than PNG
    // or JPEG fails here too.
    if (!HeaderSize(bytes, width, height) || !WithinSize(width, height)) {
        engine::Debug::Log("image refused, not a picture within budget: " + ExternalAddress::Redacted(address));
        return nullptr;
    }
    // The 2 by 2 size is only a placeholder for LoadImage to replace; the real size is checked
    // again afterwards in case it differs from the header's.
    auto texture = std::make_unique<engine::Texture2D>(2, 2);
    if (!texture->LoadImage(view) || !WithinSize(texture->width(), texture->height())) {
        engine::Debug::Log("image refused, not a picture within budget: " + ExternalAddress::Redacted(address));
        return nullptr;
    }
    data->texture = std::move(texture);
    return data;
}

// Hands out a copy of the list, so callers may change theirs freely, while the pictures themselves
// are shared.
std::vector<RemoteImageCache::Image> RemoteImageCache::CachedImages() {
    return State().cachedImages;
}

// Clearing drops only the cache's own references; a picture that a helper still holds stays alive.
const bool RemoteImageCache::kRunReset = engine::AddRunReset([] {
    State().cachedImages.clear();
    State().downloading.clear();
});

}  // namespace KorrinSDK

#pragma GCC diagnostic pop
