// Stored settings: small typed values (int, float, string) under text keys, read from a memory
// cache and written to a database file in one transaction at the end of each frame that changed
// them. Runs on the frame clock (the frame loop calls EndFrame); one store per process, owned here.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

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
    // pause, focus loss and quit.
    static void Save();
    // Writes the changes made during this frame, so a crash loses at most the frame in progress.
    static void EndFrame();

    // Starts an empty store held in memory only; an open file is written and closed first.
    static void UseMemoryStore();
    // Opens (or creates) the database file and loads its values; changes made while no file was
    // open are applied on top and written at once. A file that cannot be opened or is damaged is
    // left as it is, the error is logged, and the store keeps running in memory with every value
    // it held. Returns whether the file is now in use.
    static bool OpenFileStore(const std::string& path);
    // Writes pending changes and closes the file. The values stay readable from memory; later
    // changes are held for the next file opened.
    static void Close();
};

}  // namespace engine
