// Stored settings: small typed values (int, float, string) under text keys, read from a memory
// cache and written to a database file in one transaction at the end of each frame that changed
// them. Runs on the frame clock (the frame loop calls EndFrame); one store per process, owned here.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine {

class PlayerPrefs {
public:
    PlayerPrefs() = delete;

    // Each value keeps the type it was set with; reading it with another type's getter returns
    // that getter's default. Any text is a key, the empty text included.
    static void SetInt(const std::string& key, int value);
    static int GetInt(const std::string& key, int defaultValue = 0);
    static void SetFloat(const std::string& key, float value);
    static float GetFloat(const std::string& key, float defaultValue = 0.0f);
    static void SetString(const std::string& key, const std::string& value);
    static std::string GetString(const std::string& key, const std::string& defaultValue = "");
    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();
    // Grows with every change of the stored values (a set, a deletion, a store opened or put
    // back), so a reader can keep a decoded value and read it again only when this moved.
    static uint64_t changeCount();
    // Runs `work` as one change: what it sets and deletes reaches the file in one write, and when
    // it throws, every value is put back as it was before and the exception passes on. Nothing is
    // written to the file while it runs.
    static void RunAtomically(const std::function<void()>& work);

    // Writes every change not yet written and pushes the file to stable storage. Called on
    // pause, focus loss and quit. True when every change is now in the file; false when no file
    // is in use or the write failed.
    static bool Save();
    // Writes the changes made during this frame, so a crash loses at most the frame in progress.
    static void EndFrame();

    // Starts an empty store held in memory only; an open file is written and closed first.
    static void UseMemoryStore();
    // Opens (or creates) the database file and loads its values; changes made while no file was
    // open are applied on top and written at once. The file's folder is locked (a lock file
    // beside it, held for the life of the process), so one process at a time writes it. A file
    // that another process holds, or that cannot be written (a read-only folder or file), is read
    // without being changed and this run keeps its values in memory only; a file that cannot be
    // opened or is damaged is left as it is. Each case is logged and told by notSavingReason().
    // Returns whether the file is now in use.
    static bool OpenFileStore(const std::string& path);
    // Closes the file without writing anything more to it: the values stay readable and
    // changeable in memory, and nothing reaches the file until the next OpenFileStore.
    static void StopSaving(const std::string& reason);
    // Why this run's changes do not reach the file ("" while they do, or in a memory store).
    static std::string notSavingReason();
    // Every key held, in no particular order.
    static std::vector<std::string> Keys();
    // Writes pending changes and closes the file. The values stay readable from memory; later
    // changes are held for the next file opened.
    static void Close();
};

}  // namespace engine
