#include "engine/storage/PlayerPrefs.h"

#include <atomic>
#include <iostream>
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
            db.reset();
            writeFailing = false;
        } else if (!writeFailing) {
            LogPrefsError("could not write the settings file '" + path + "' (" + error +
                          "); trying again at the end of the next frame");
            writeFailing = true;
        }
    }

    void Flush(bool sync) {
        if (!db || atomicDepth > 0) return;
        std::string error;
        if (clearPending || !changed.empty()) {
            const WriteResult result = db->Write(clearPending, changed, values, error);
            Report(result, error);
            if (result != WriteResult::Written) return;
            changed.clear();
            clearPending = false;
        }
        if (sync && db) Report(db->Sync(error), error);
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

void PlayerPrefs::Save() {
    Store& s = TheStore();
    std::lock_guard lock(s.mutex);
    s.Flush(true);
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
    ++s.changes;
}

bool PlayerPrefs::OpenFileStore(const std::string& path) {
    Store& s = TheStore();
    std::lock_guard lock(s.mutex);
    s.CloseFile();
    ValueMap loaded;
    std::string error;
    std::unique_ptr<PrefsDatabase> db = PrefsDatabase::Open(path, loaded, error);
    if (!db) {
        LogPrefsError("cannot use the settings file '" + path + "' (" + error +
                      "); settings are kept in memory only and will not be saved");
        return false;
    }
    if (s.clearPending) loaded.clear();
    for (const std::string& key : s.changed) {
        const auto it = s.values.find(key);
        if (it == s.values.end()) {
            loaded.erase(key);
        } else {
            loaded.insert_or_assign(key, it->second);
        }
    }
    s.values = std::move(loaded);
    ++s.changes;
    s.db = std::move(db);
    s.path = path;
    s.writeFailing = false;
    s.Flush(false);
    return s.db != nullptr;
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
