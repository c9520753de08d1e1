/*
 * Keeps a key-to-value table in one SQLite file, loading it whole and writing changes back in
 * batches. Opening checks the file's integrity, creates the table if needed, loads the rows and
 * then prepares the statements that later writes reuse. A batch runs between BEGIN IMMEDIATE and
 * COMMIT; a step that fails goes through one error path that words the reason, rolls back and
 * tells damage from other failures. The read-only route shares the check and the loader but keeps
 * no connection afterwards.
 */
#include "storage/PrefsDatabase.h"

#include <sqlite3.h>

#include <filesystem>
#include <limits>
#include <memory>
#include <type_traits>

namespace engine::prefs {
namespace {

// These numbers are stored on disk as `kind` and must equal the variant's alternative indexes,
// because Write stores `index()` directly. Reordering the variant would make existing rows decode
// as another type, so the assertion below stops the build.
enum Kind : int { kInt = 0, kFloat = 1, kString = 2 };
static_assert(std::variant_size_v<Value> == 3 &&
              std::is_same_v<std::variant_alternative_t<kInt, Value>, int> &&
              std::is_same_v<std::variant_alternative_t<kFloat, Value>, float> &&
              std::is_same_v<std::variant_alternative_t<kString, Value>, std::string>);

// The detail comes from the connection's most recent call, so this must run before the handle is
// used again. It is added only when it says more than the general text for the code.
std::string Describe(sqlite3* db, int rc) {
    std::string text = sqlite3_errstr(rc);
    if (db != nullptr) {
        const char* detail = sqlite3_errmsg(db);
        if (detail != nullptr && text != detail) text += std::string(": ") + detail;
    }
    return text;
}

// Extended result codes keep the primary code in the low byte: SQLITE_CORRUPT_VTAB is 267, and 267
// & 0xff gives 11, SQLITE_CORRUPT. Without the mask such codes would count as ordinary failures.
bool IsDamage(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

std::string ColumnText(sqlite3_stmt* stmt, int column) {
    // The text is fetched before the byte count because this call may convert the column, and the
    // count must describe the converted form. Using the count keeps zero bytes inside the text.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
    if (text == nullptr) return {};
    return std::string(text, static_cast<size_t>(sqlite3_column_bytes(stmt, column)));
}

void BindText(sqlite3_stmt* stmt, int index, const std::string& text) {
    // The caller's string outlives the step, so SQLite need not copy it.
    sqlite3_bind_text64(stmt, index, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
}

void BindValue(sqlite3_stmt* stmt, int index, const Value& value) {
    if (const int* i = std::get_if<int>(&value)) {
        sqlite3_bind_int(stmt, index, *i);
    } else if (const float* f = std::get_if<float>(&value)) {
        sqlite3_bind_double(stmt, index, *f);
    } else {
        BindText(stmt, index, std::get<std::string>(value));
    }
}

bool ReadValue(sqlite3_stmt* stmt, int kindColumn, int valueColumn, Value& out) {
    switch (sqlite3_column_int(stmt, kindColumn)) {
        case kInt:
            out = sqlite3_column_int(stmt, valueColumn);
            return true;
        case kFloat:
            // SQLite stores a NaN as NULL.
            out = sqlite3_column_type(stmt, valueColumn) == SQLITE_NULL
                      ? std::numeric_limits<float>::quiet_NaN()
                      : static_cast<float>(sqlite3_column_double(stmt, valueColumn));
            return true;
        case kString:
            out = ColumnText(stmt, valueColumn);
            return true;
        default:
            return false;  // an unknown kind: not loaded, and left as it is in the file
    }
}

// Checked before anything is written, so a damaged file is left as it was found.
bool CheckIntact(sqlite3* handle, std::string& error) {
    sqlite3_stmt* check = nullptr;
    if (sqlite3_prepare_v2(handle, "PRAGMA quick_check", -1, &check, nullptr) != SQLITE_OK) {
        error = Describe(handle, sqlite3_errcode(handle));
        return false;
    }
    const int rc = sqlite3_step(check);
    // Copied out before the finalize, which frees the column's memory. An intact file yields the
    // single row "ok"; otherwise the first row describes a problem and becomes part of the error.
    const std::string verdict = rc == SQLITE_ROW ? ColumnText(check, 0) : std::string();
    sqlite3_finalize(check);
    if (rc != SQLITE_ROW) {
        error = Describe(handle, rc);
        return false;
    }
    if (verdict != "ok") {
        error = "database disk image is malformed: " + verdict;
        return false;
    }
    return true;
}

// Every stored value. A file without the table (never written) holds none.
bool LoadAll(sqlite3* handle, ValueMap& values, std::string& error) {
    sqlite3_stmt* select = nullptr;
    if (sqlite3_prepare_v2(handle, "SELECT key, kind, value FROM prefs", -1, &select, nullptr) != SQLITE_OK) {
        const std::string detail = sqlite3_errmsg(handle);
        if (detail.find("no such table") != std::string::npos) return true;
        error = Describe(handle, sqlite3_errcode(handle));
        return false;
    }
    int rc = SQLITE_OK;
    while ((rc = sqlite3_step(select)) == SQLITE_ROW) {
        Value value;
        if (ReadValue(select, 1, 2, value)) values.insert_or_assign(ColumnText(select, 0), std::move(value));
    }
    sqlite3_finalize(select);
    // Rows gathered before a failing step stay in `values`; both callers pass a local map and hand
    // it on only after success.
    if (rc != SQLITE_DONE) {
        error = Describe(handle, rc);
        return false;
    }
    return true;
}

// A URI that opens the file as it is on disk, without the write-ahead log's shared memory (which
// a folder that cannot be written cannot hold).
std::string ImmutableUri(const std::string& path) {
    std::string uri = "file:";
    for (char c : path) {
        // Left as they are, these characters would end the path or start an escape. '#' is 0x23,
        // so its halves 2 and 3 give "%23", and "a#1.db" becomes "file:a%231.db?immutable=1".
        if (c == '%' || c == '?' || c == '#') {
            static constexpr char kHex[] = "0123456789ABCDEF";
            const auto byte = static_cast<unsigned char>(c);
            uri += '%';
            uri += kHex[byte >> 4];
            uri += kHex[byte & 15];
        } else {
            uri += c;
        }
    }
    return uri + "?immutable=1";
}

struct HandleCloser {
    void operator()(sqlite3* handle) const { sqlite3_close(handle); }
};

}  // namespace

bool PrefsDatabase::ReadOnly(const std::string& path, ValueMap& loaded, std::string& error) {
    std::error_code missing;
    if (!std::filesystem::exists(path, missing)) {
        loaded.clear();
        return true;
    }
    std::string firstError;
    // The ordinary open goes first since it respects locks and sees commits still in the log; the
    // immutable one does neither and is the fallback. If both fail, the first attempt's reason is
    // reported.
    for (const bool immutable : {false, true}) {
        sqlite3* raw = nullptr;
        const std::string name = immutable ? ImmutableUri(path) : path;
        const int flags = SQLITE_OPEN_READONLY | (immutable ? SQLITE_OPEN_URI : 0);
        const int rc = sqlite3_open_v2(name.c_str(), &raw, flags, nullptr);
        std::unique_ptr<sqlite3, HandleCloser> handle(raw);
        ValueMap values;
        std::string attempt;
        if (rc != SQLITE_OK) {
            attempt = Describe(raw, rc);
        } else {
            sqlite3_extended_result_codes(raw, 1);
            sqlite3_busy_timeout(raw, 100);
            if (CheckIntact(raw, attempt) && LoadAll(raw, values, attempt)) {
                loaded = std::move(values);
                return true;
            }
        }
        if (firstError.empty()) firstError = attempt;
    }
    error = firstError;
    return false;
}

std::unique_ptr<PrefsDatabase> PrefsDatabase::Open(const std::string& path, ValueMap& loaded,
                                                   std::string& error) {
    sqlite3* handle = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &handle, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    // Owned from here so every failure below closes the handle.
    std::unique_ptr<PrefsDatabase> self(new PrefsDatabase(handle));
    if (rc != SQLITE_OK) {
        error = Describe(handle, rc);
        return nullptr;
    }
    sqlite3_extended_result_codes(handle, 1);
    // Only another process holding the file waits here; short, as the caller is the frame loop.
    sqlite3_busy_timeout(handle, 100);
    if (!CheckIntact(handle, error)) return nullptr;

    // WAL keeps a commit atomic through a crash at any point; NORMAL syncs at checkpoints only,
    // which still survives the process dying, and Sync() covers the moments the device may lose
    // power (pause, focus loss, quit).
    const char* setup =
        "PRAGMA journal_mode=WAL;"
        "PRAGMA synchronous=NORMAL;"
        "CREATE TABLE IF NOT EXISTS prefs ("
        " key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) WITHOUT ROWID;";
    // The `value` column has no declared type, so SQLite stores what is bound without converting
    // it: the string "12" stays text. The table must exist before the statements below can be
    // prepared.
    rc = sqlite3_exec(handle, setup, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        error = Describe(handle, rc);
        return nullptr;
    }
    ValueMap values;
    if (!LoadAll(handle, values, error)) return nullptr;

    const bool prepared =
        self->Prepare(self->begin_, "BEGIN IMMEDIATE") && self->Prepare(self->commit_, "COMMIT") &&
        self->Prepare(self->rollback_, "ROLLBACK") &&
        self->Prepare(self->upsert_,
                      "INSERT INTO prefs (key, kind, value) VALUES (?1, ?2, ?3)"
                      " ON CONFLICT (key) DO UPDATE SET kind = excluded.kind, value = excluded.value") &&
        self->Prepare(self->deleteOne_, "DELETE FROM prefs WHERE key = ?1") &&
        self->Prepare(self->deleteAll_, "DELETE FROM prefs") &&
        self->Prepare(self->checkpoint_, "PRAGMA wal_checkpoint(PASSIVE)");
    if (!prepared) {
        error = Describe(handle, sqlite3_errcode(handle));
        return nullptr;
    }
    loaded = std::move(values);
    return self;
}

PrefsDatabase::~PrefsDatabase() {
    // Statements go first, as sqlite3_close refuses a connection that still has any. Finalizing a
    // null one does nothing, which covers an Open that stopped early.
    for (sqlite3_stmt* stmt : {begin_, commit_, rollback_, upsert_, deleteOne_, deleteAll_, checkpoint_}) {
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db_);
}

bool PrefsDatabase::Prepare(sqlite3_stmt*& stmt, const char* sql) {
    return sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr) == SQLITE_OK;
}

bool PrefsDatabase::Run(sqlite3_stmt* stmt, int& rc) {
    rc = sqlite3_step(stmt);
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    return rc == SQLITE_DONE || rc == SQLITE_ROW;
}

WriteResult PrefsDatabase::Fail(int rc, std::string& error) {
    error = Describe(db_, rc);
    // Autocommit is still on when BEGIN itself failed, and is on again when SQLite has already
    // rolled back by itself, as it may on a full disk. The reason is worded above first because
    // ROLLBACK would replace the connection's message.
    if (!sqlite3_get_autocommit(db_)) {
        int ignored = 0;
        Run(rollback_, ignored);
    }
    return IsDamage(rc) ? WriteResult::Unusable : WriteResult::Failed;
}

WriteResult PrefsDatabase::Write(bool clearAll, const KeySet& changed, const ValueMap& values,
                                 std::string& error) {
    int rc = SQLITE_OK;
    // IMMEDIATE takes the write lock up front, so a competing writer shows here, before any row is
    // touched.
    if (!Run(begin_, rc)) return Fail(rc, error);
    if (clearAll && !Run(deleteAll_, rc)) return Fail(rc, error);
    for (const std::string& key : changed) {
        const auto it = values.find(key);
        // With `changed` {a, b} and `values` {a: 3}, a is upserted as kind 0 with value 3 and b is
        // deleted. Deleting a key that has no row, as after `clearAll`, still succeeds.
        sqlite3_stmt* stmt = it == values.end() ? deleteOne_ : upsert_;
        BindText(stmt, 1, key);
        if (it != values.end()) {
            sqlite3_bind_int(stmt, 2, static_cast<int>(it->second.index()));
            BindValue(stmt, 3, it->second);
        }
        if (!Run(stmt, rc)) return Fail(rc, error);
    }
    if (!Run(commit_, rc)) return Fail(rc, error);
    return WriteResult::Written;
}

WriteResult PrefsDatabase::Sync(std::string& error) {
    // A checkpoint syncs the log before copying it into the main file and syncs that file after.
    int rc = SQLITE_OK;
    if (!Run(checkpoint_, rc)) return Fail(rc, error);
    return WriteResult::Written;
}

}  // namespace engine::prefs
