#include "engine/storage/PlayerPrefs.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <map>
#include <mutex>

#include "storage/PrefsDatabase.h"

namespace engine {
namespace {

using prefs::KeySet;
using prefs::PrefsDatabase;
using prefs::Value;
using prefs::ValueMap;
using prefs::WriteResult;

// The one place this store reports errors. Messages name the file and the reason, never a key or
// a value (settings may hold private data).
void LogPrefsError(const std::string& message) {
    std::cerr << "PlayerPrefs: " << message << std::endl;
}

enum class LockResult { Held, InUse, Unavailable };

// The lock beside the settings file that keeps a second process from writing it. Once taken it
// is held for the life of the process (a later engine run of the same process takes it again at
// once); the descriptor is not handed to child processes.
LockResult LockFolder(const std::string& lockPath, std::string& error) {
    static std::map<std::string, int> held;
    struct stat onDisk {};
    const bool exists = ::stat(lockPath.c_str(), &onDisk) == 0;
    if (const auto it = held.find(lockPath); it != held.end()) {
        struct stat ours {};
        if (exists && ::fstat(it->second, &ours) == 0 && ours.st_ino == onDisk.st_ino && ours.st_dev == onDisk.st_dev)
            return LockResult::Held;
        ::close(it->second);  // the file was replaced since: lock the one there now
        held.erase(it);
    }
    int fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0 && exists) fd = ::open(lockPath.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error = std::strerror(errno);
        return LockResult::Unavailable;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int reason = errno;
        ::close(fd);
        if (reason == EWOULDBLOCK) return LockResult::InUse;
        error = std::strerror(reason);
        return LockResult::Unavailable;
    }
    held.emplace(lockPath, fd);
    return LockResult::Held;
}

namespace fs = std::filesystem;

std::string FolderOf(const std::string& path) {
    const std::string folder = fs::path(path).parent_path().string();
    return folder.empty() ? "." : folder;
}

// Reads are served from `values`; `changed` and `clearPending` describe what the file still lacks.
// While no file is open they keep accumulating, so the next file opened receives them.
struct Store {
    std::mutex mutex;
    ValueMap values;
    KeySet changed;
    bool clearPending = false;
    std::unique_ptr<PrefsDatabase> db;
    std::string path;
    bool writeFailing = false;  // logs the first failed write of a run, not one per frame
    // Why the file is not written this run ("" while it is, or while no file was asked for).
    std::string notSaving;
    int atomicDepth = 0;        // inside RunAtomically: writes to the file wait until it ends
    std::atomic<uint64_t> changes{0};  // every change of a value, a deletion, a reload

    ~Store() { CloseFile(); }

    void MarkChanged(const std::string& key) {
        changed.insert(key);
        ++changes;
    }

    void Report(WriteResult result, const std::string& error) {
        if (result == WriteResult::Written) {
            writeFailing = false;
        } else if (result == WriteResult::Unusable) {
            LogPrefsError("the settings file '" + path + "' is damaged (" + error +
                          "); settings are kept in memory only and will not be saved");
            notSaving = "the settings file '" + path + "' is damaged (" + error + ")";
            db.reset();
            writeFailing = false;
        } else if (!writeFailing) {
            LogPrefsError("could not write the settings file '" + path + "' (" + error +
                          "); trying again at the end of the next frame");
            writeFailing = true;
        }
    }

    // Whether every change is now in the file.
    bool Flush(bool sync) {
        if (!db || atomicDepth > 0) return false;
        std::string error;
        if (clearPending || !changed.empty()) {
            const WriteResult result = db->Write(clearPending, changed, values, error);
            Report(result, error);
            if (result != WriteResult::Written) return false;
            changed.clear();
            clearPending = false;
        }
        if (!sync || !db) return db != nullptr;
        const WriteResult synced = db->Sync(error);
        Report(synced, error);
        return synced == WriteResult::Written;
    }

    // Values of the file (read without writing) with this run's changes on top; nothing more
    // reaches the file.
    void KeepWithoutSaving(ValueMap loaded, std::string reason) {
        ApplyChanges(loaded);
        values = std::move(loaded);
        notSaving = std::move(reason);
        LogPrefsError(notSaving + "; this run plays without saving");
    }

    void ApplyChanges(ValueMap& loaded) {
        if (clearPending) loaded.clear();
        for (const std::string& key : changed) {
            const auto it = values.find(key);
            if (it == values.end()) {
                loaded.erase(key);
            } else {
                loaded.insert_or_assign(key, it->second);
            }
        }
    }

    void CloseFile() {
        Flush(true);
        db.reset();
    }
};

Store& TheStore() {
    static Store store;
    return store;
}

template <typename T>
T Get(const std::string& key, T defaultValue) {
    Store& s = TheStore();
    std::lock_guard lock(s.mutex);
    const auto it = s.values.find(key);
    if (it == s.values.end()) return defaultValue;
    const T* value = std::get_if<T>(&it->second);
    return value != nullptr ? *value : defaultValue;
}

void Set(const std::string& key, Value value) {
    Store& s = TheStore();
    std::lock_guard lock(s.mutex);
    s.values.insert_or_assign(key, std::move(value));
    s.MarkChanged(key);
}

}  // namespace

void PlayerPrefs::SetInt(const std::string& key, int value) {
    Set(key, value);
}
int PlayerPrefs::GetInt(const std::string& key, int defaultValue) {
    return Get(key, defaultValue);
}
void PlayerPrefs::SetFloat(const std::string& key, float value) {
    Set(key, value);
}
float PlayerPrefs::GetFloat(const std::string& key, float defaultValue) {
    return Get(key, defaultValue);
}
void PlayerPrefs::SetString(const std::string& key, const std::string& value) {
    Set(key, value);
}
std::string PlayerPrefs::GetString(const std::string& key, const std::string& defaultValue) {
    return Get(key, defaultValue);
}

bool PlayerPrefs::HasKey(const std::string& key) {
    Store& s = TheStore();
    std::lock_guard lock(s.mutex);
    return s.values.contains(key);
}

void PlayerPrefs::DeleteKey(const std::string& key) {
    Store& s = TheStore();
    std::lock_guard lock(s.mutex);
    s.values.erase(key);
    s.MarkChanged(key);
}

void PlayerPrefs::DeleteAll() {
    Store& s = TheStore();
    std::lock_guard lock(s.mutex);
    s.values.clear();
    s.changed.clear();
    s.clearPending = true;
    ++s.changes;
}

void PlayerPrefs::RunAtomically(const std::function<void()>& work) {
    Store& s = TheStore();
    ValueMap values;
    KeySet changed;
    bool clearPending = false;
    {
        std::lock_guard lock(s.mutex);
        values = s.values;
        changed = s.changed;
        clearPending = s.clearPending;
        ++s.atomicDepth;
    }
    try {
        work();
    } catch (...) {
        std::lock_guard lock(s.mutex);
        s.values = std::move(values);
        s.changed = std::move(changed);
        s.clearPending = clearPending;
        --s.atomicDepth;
        ++s.changes;
        throw;
    }
    std::lock_guard lock(s.mutex);
    --s.atomicDepth;
}

bool PlayerPrefs::Save() {
    Store& s = TheStore();
    std::lock_guard lock(s.mutex);
    return s.Flush(true);
}

void PlayerPrefs::EndFrame() {
    Store& s = TheStore();
    std::lock_guard lock(s.mutex);
    s.Flush(false);
}

void PlayerPrefs::UseMemoryStore() {
    Store& s = TheStore();
    std::lock_guard lock(s.mutex);
    s.CloseFile();
    s.values.clear();
    s.changed.clear();
    s.clearPending = false;
    s.writeFailing = false;
    s.notSaving.clear();
    ++s.changes;
}

bool PlayerPrefs::OpenFileStore(const std::string& path) {
    Store& s = TheStore();
    std::lock_guard lock(s.mutex);
    s.CloseFile();
    s.notSaving.clear();
    s.writeFailing = false;
    ValueMap loaded;
    std::string error;
    const std::string folder = FolderOf(path);
    std::unique_ptr<PrefsDatabase> db;
    std::string notWritten;  // why the file, when it can be read, is not to be written
    switch (LockFolder(path + ".lock", error)) {
        case LockResult::Held:
            db = PrefsDatabase::Open(path, loaded, error);
            if (!db) notWritten = "the settings file '" + path + "' cannot be written (" + error + ")";
            break;
        case LockResult::InUse:
            notWritten = "the data folder '" + folder + "' is in use by another run of the game";
            error = "in use by another process";
            break;
        case LockResult::Unavailable:
            notWritten = "the data folder '" + folder + "' cannot be written (" + error + ")";
            break;
    }
    if (!db) {
        // A file that can be read but not written still gives this run its values.
        std::error_code missing;
        ValueMap readable;
        std::string readError;
        if (fs::exists(path, missing) && PrefsDatabase::ReadOnly(path, readable, readError)) {
            s.KeepWithoutSaving(std::move(readable), notWritten);
            return false;
        }
        LogPrefsError("cannot use the settings file '" + path + "' (" + error +
                      "); settings are kept in memory only and will not be saved");
        s.notSaving = "the settings file '" + path + "' cannot be used (" + error + ")";
        return false;
    }
    s.ApplyChanges(loaded);
    s.values = std::move(loaded);
    ++s.changes;
    s.db = std::move(db);
    s.path = path;
    s.Flush(false);
    return s.db != nullptr;
}

void PlayerPrefs::StopSaving(const std::string& reason) {
    Store& s = TheStore();
    std::lock_guard lock(s.mutex);
    s.db.reset();  // closed as it is: nothing pending is written
    s.notSaving = reason;
}

std::string PlayerPrefs::notSavingReason() {
    Store& s = TheStore();
    std::lock_guard lock(s.mutex);
    return s.notSaving;
}

std::vector<std::string> PlayerPrefs::Keys() {
    Store& s = TheStore();
    std::lock_guard lock(s.mutex);
    std::vector<std::string> keys;
    keys.reserve(s.values.size());
    for (const auto& entry : s.values) keys.push_back(entry.first);
    return keys;
}

uint64_t PlayerPrefs::changeCount() {
    return TheStore().changes.load(std::memory_order_relaxed);
}

void PlayerPrefs::Close() {
    Store& s = TheStore();
    std::lock_guard lock(s.mutex);
    s.CloseFile();
}

}  // namespace engine
