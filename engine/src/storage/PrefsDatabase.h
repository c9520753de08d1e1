// The database file behind the stored settings: loads every value at open and writes a batch of
// changes as one transaction. Used only by PlayerPrefs, which owns it and serialises every call.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <variant>

struct sqlite3;
struct sqlite3_stmt;

namespace engine::prefs {

// The alternative's index is the kind stored beside the value in the file.
using Value = std::variant<int, float, std::string>;
using ValueMap = std::unordered_map<std::string, Value>;
using KeySet = std::unordered_set<std::string>;

enum class WriteResult {
    Written,
    Failed,    // nothing was written; the same batch may be tried again
    Unusable,  // the file is damaged; nothing more should be written to it
};

class PrefsDatabase {
public:
    // Opens or creates the file and reads every stored value into `loaded`. On failure returns
    // null with the reason in `error`, having written nothing to the file.
    static std::unique_ptr<PrefsDatabase> Open(const std::string& path, ValueMap& loaded, std::string& error);
    // Reads every stored value of a file that is not to be written (its folder or the file is
    // read-only, or another process uses it), changing nothing on disk. A missing file holds none.
    // False with the reason in `error` when the file cannot be read.
    static bool ReadOnly(const std::string& path, ValueMap& loaded, std::string& error);
    ~PrefsDatabase();
    PrefsDatabase(const PrefsDatabase&) = delete;
    PrefsDatabase& operator=(const PrefsDatabase&) = delete;

    // Removes every stored value first when `clearAll` is set, then writes each changed key:
    // its value from `values`, or its removal when `values` no longer holds it. All or nothing.
    WriteResult Write(bool clearAll, const KeySet& changed, const ValueMap& values, std::string& error);
    // Pushes every committed write to stable storage.
    WriteResult Sync(std::string& error);

private:
    explicit PrefsDatabase(sqlite3* db) : db_(db) {}
    bool Prepare(sqlite3_stmt*& stmt, const char* sql);
    bool Run(sqlite3_stmt* stmt, int& rc);
    WriteResult Fail(int rc, std::string& error);

    sqlite3* db_;
    sqlite3_stmt* begin_ = nullptr;
    sqlite3_stmt* commit_ = nullptr;
    sqlite3_stmt* rollback_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* deleteOne_ = nullptr;
    sqlite3_stmt* deleteAll_ = nullptr;
    sqlite3_stmt* checkpoint_ = nullptr;
};

}  // namespace engine::prefs
