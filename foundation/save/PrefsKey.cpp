/*
 * Finds the 32-character preferences key and keeps it for the life of the process. The environment
 * variable comes first, then the key built in, then a file in the user's configuration folder,
 * which is created when it cannot be opened. Current resolves the key under a lock on first use,
 * and UseRunOnlyKey puts a random one in its place. Failures are thrown as PrefsKeyError, so no
 * other key is quietly used instead.
 */
#include "foundation/save/PrefsKey.h"

#include <fcntl.h>
#include <openssl/rand.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>

#include "PrefsKeySetting.h"
#include "engine/platform/Application.h"

namespace PrefsKey {
namespace {

namespace fs = std::filesystem;

// 248 is 4 × 62, so each character has exactly four byte values, for example 6, 68, 130 and 192
// for 'G'. Keeping 248 to 255 would favour 'A' to 'H'. The outer loop draws again if too many
// bytes were dropped.
std::string RandomKey() {
    static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::string key;
    while (key.size() < 32) {
        unsigned char bytes[64];
        if (RAND_bytes(bytes, sizeof bytes) != 1) throw PrefsKeyError("The system's random source failed");
        // Bytes of 248 and above are dropped so that every letter and digit is equally likely.
        for (unsigned char byte : bytes)
            if (byte < 248 && key.size() < 32) key += kAlphabet[byte % 62];
    }
    return key;
}

std::string Describe(const fs::path& file, const std::string& what) {
    return "The preferences key file '" + file.string() + "' " + what;
}

// No value means the file could not be opened; an empty string means it was opened but its first
// line holds no key. UserKey creates a file only in the first case.
std::optional<std::string> ReadKeyFile(const fs::path& file) {
    std::ifstream in(file);
    if (!in) return std::nullopt;
    std::string key;
    std::getline(in, key);
    while (!key.empty() && (key.back() == '\r' || key.back() == ' ')) key.pop_back();
    return key;
}

// Writes a new key to a private file of this process and links it into place, so the key file
// appears whole or not at all; false when another process made it first.
bool CreateKeyFile(const fs::path& file) {
    // The process id separates processes and the counter separates calls within one, so two
    // attempts running at once never share a staging file. It lies beside the key file because a
    // hard link cannot cross file systems.
    static std::atomic<unsigned> attempts{0};
    const fs::path staging =
        file.string() + "." + std::to_string(::getpid()) + "-" + std::to_string(attempts++) + ".new";
    const int fd = ::open(staging.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) throw PrefsKeyError(Describe(file, std::string("cannot be created: ") + std::strerror(errno)));
    const std::string text = RandomKey() + "\n";
    // A short write counts as a failure, and the data is synced before the link, so the final name
    // is not given to content still waiting to be stored.
    const bool written = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size()) && ::fsync(fd) == 0;
    ::close(fd);
    // link fails with EEXIST when the name is taken, whereas a rename would replace a key another
    // process may already be using.
    const int linked = written ? ::link(staging.c_str(), file.c_str()) : -1;
    // Saved at once, because the unlink that follows may change errno.
    const int reason = errno;
    ::unlink(staging.c_str());
    if (!written) throw PrefsKeyError(Describe(file, "cannot be written"));
    if (linked == 0) return true;
    if (reason == EEXIST) return false;
    throw PrefsKeyError(Describe(file, std::string("cannot be created: ") + std::strerror(reason)));
}

std::string ResolveForThisBuild() {
    const char* runtime = std::getenv(kEnvironmentVariable);
    // One non-empty setting is enough to go to Resolve, so a malformed one throws there and does
    // not fall through to the user's file.
    if ((runtime && *runtime) || *kBuildPrefsKey) return Resolve(runtime, kBuildPrefsKey);
    return UserKey(engine::Application::userConfigPath());
}

struct ProcessKey {
    std::mutex mutex;
    std::optional<std::string> key;
};

// A local static is built on the first call, so the key can also be asked for while other static
// objects are being initialised.
ProcessKey& TheKey() {
    static ProcessKey key;
    return key;
}

}  // namespace

// Plain range checks keep the result independent of the locale, and accented letters fail.
bool IsValid(std::string_view key) {
    if (key.size() != 32) return false;
    for (char c : key) {
        const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
        const bool digit = c >= '0' && c <= '9';
        if (!letter && !digit) return false;
    }
    return true;
}

// An empty runtime value counts as unset. One that is set but malformed throws even if the build
// has a valid key, since falling back would switch keys unnoticed and leave values written under
// the other one unreadable.
std::string Resolve(const char* runtimeValue, std::string_view buildValue) {
    if (runtimeValue && *runtimeValue) {
        if (!IsValid(runtimeValue))
            throw PrefsKeyError(
                "The preferences key from the environment variable GAME_PREFS_KEY must be exactly 32 "
                "letters and digits");
        return runtimeValue;
    }
    if (buildValue.empty())
        throw PrefsKeyError(
            "No preferences key is set: configure the build with -DGAME_PREFS_KEY=<32 letters and "
            "digits> or set the environment variable GAME_PREFS_KEY");
    if (!IsValid(buildValue))
        throw PrefsKeyError(
            "The preferences key of the build (GAME_PREFS_KEY) must be exactly 32 letters and digits");
    return std::string(buildValue);
}

std::string UserKey(const std::string& folder) {
    if (folder.empty())
        throw PrefsKeyError(
            "No preferences key is set: neither HOME nor XDG_CONFIG_HOME names a folder to keep the "
            "user's key in; set the environment variable GAME_PREFS_KEY");
    const fs::path file = fs::path(folder) / kUserKeyFile;
    std::optional<std::string> key = ReadKeyFile(file);
    if (!key) {
        std::error_code error;
        // Only a folder made here is narrowed to its owner; an existing one keeps its permissions.
        if (!fs::is_directory(folder, error)) {
            fs::create_directories(folder, error);
            if (error) throw PrefsKeyError("The folder '" + folder + "' for the preferences key cannot be created: " + error.message());
            fs::permissions(folder, fs::perms::owner_all, fs::perm_options::replace, error);
        }
        CreateKeyFile(file);
        // Read back whether or not this process made the file, so that processes starting together
        // all end up with the one key that was linked first.
        key = ReadKeyFile(file);
        if (!key) throw PrefsKeyError(Describe(file, "cannot be read"));
    }
    // A file with malformed content is reported and left as it is; a new key in its place could
    // not decrypt values stored under the old one.
    if (!IsValid(*key)) throw PrefsKeyError(Describe(file, "must hold exactly 32 letters and digits"));
    return *key;
}

// Once a key is kept, later calls return the same string and look at neither the environment nor
// the file again.
const std::string& Current() {
    ProcessKey& state = TheKey();
    std::lock_guard lock(state.mutex);
    // A failed resolution throws before the key is kept, so the next call tries again.
    if (!state.key) state.key = ResolveForThisBuild();
    return *state.key;
}

// Replaces a key already resolved, so values encrypted before the call no longer decrypt after it.
// The new key is not written anywhere, and values stored under it cannot be read in a later run.
void UseRunOnlyKey() {
    ProcessKey& state = TheKey();
    std::lock_guard lock(state.mutex);
    state.key = RandomKey();
}

}  // namespace PrefsKey
