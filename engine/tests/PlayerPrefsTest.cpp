/*
 * Exercises the static PlayerPrefs store against real SQLite files in a temporary folder, checking
 * what its getters return and what has reached the disk. The fixture gives each test its own
 * folder and switches the store to memory before and after it, because the store is shared by the
 * whole process. Most tests change values, end a frame, save or reopen, and then compare the store
 * with a second, independent connection to the same file. Others damage or block the file, call
 * from several threads, or kill a forked writer and examine what it left.
 */
#include <fcntl.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <bit>
#include <cerrno>
#include <climits>
#include <stdexcept>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/platform/Application.h"
#include "engine/core/Engine.h"
#include "engine/storage/PlayerPrefs.h"

namespace fs = std::filesystem;
using engine::PlayerPrefs;

namespace {

// A second connection to the settings file, to see what is really on disk.
class RawDb {
public:
    // Opened without the create flag, so a file the store never made fails this expectation
    // instead of appearing as a new empty database.
    explicit RawDb(const fs::path& path) {
        EXPECT_EQ(sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    }
    ~RawDb() { sqlite3_close(db_); }

    // The stored value as text, or nothing when the key has no row.
    std::optional<std::string> Text(const std::string& key) {
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(db_, "SELECT value FROM prefs WHERE key = ?1", -1, &stmt, nullptr);
        // Bound by length, not up to a terminator, so a key with a zero byte inside is looked up
        // whole.
        sqlite3_bind_text64(stmt, 1, key.data(), key.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
        std::optional<std::string> out;
        if (sqlite3_step(stmt) == SQLITE_ROW) {
            // SQLite converts the column to text here, so a stored integer 1 is returned as "1". A
            // row holding SQL NULL gives a null pointer and becomes "<null>", which keeps it apart
            // from a key with no row.
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
            out = text ? std::string(text, sqlite3_column_bytes(stmt, 0)) : std::string("<null>");
        }
        // Ends the read as well as freeing the statement. A statement left open would hold its
        // read lock and stop sqlite3_close from closing the connection.
        sqlite3_finalize(stmt);
        return out;
    }
    bool Exec(const char* sql) { return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }
    // If the query fails, First returns "<error>", std::stoi throws on it and the test fails, so
    // an unreadable table can't pass as an empty one.
    int Count() { return std::stoi(First("SELECT count(*) FROM prefs")); }
    std::string IntegrityCheck() { return First("PRAGMA integrity_check"); }
    std::string JournalMode() { return First("PRAGMA journal_mode"); }

private:
    std::string First(const char* sql) {
        sqlite3_stmt* stmt = nullptr;
        std::string out = "<error>";
        if (sqlite3_prepare_v2(db_, sql, -1, &stmt, nullptr) == SQLITE_OK &&
            sqlite3_step(stmt) == SQLITE_ROW) {
            out = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        }
        sqlite3_finalize(stmt);
        return out;
    }
    sqlite3* db_ = nullptr;
};

// Redirects std::cerr into a buffer for the lifetime of the object, so a test can read what the
// store logged. The old buffer is put back on every way out of the scope, including a failed
// ASSERT.
class CerrCapture {
public:
    CerrCapture() : old_(std::cerr.rdbuf(buffer_.rdbuf())) {}
    ~CerrCapture() { std::cerr.rdbuf(old_); }
    std::string Text() const { return buffer_.str(); }

private:
    // Must stay declared before old_. Members are built in declaration order, and the initializer
    // of old_ already hands this buffer to std::cerr.
    std::ostringstream buffer_;
    std::streambuf* old_;
};

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteAt(const fs::path& path, std::streamoff offset, const std::string& bytes) {
    // Opening for both reading and writing keeps the existing contents; output mode alone would
    // truncate the file. Only the bytes from offset onwards are replaced.
    std::fstream out(path, std::ios::binary | std::ios::in | std::ios::out);
    out.seekp(offset);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

class PlayerPrefsTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "playerprefs-XXXXXX").string();
        // mkdtemp replaces the trailing X characters inside pattern itself, so the string holds
        // the real folder name only after this call.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        path_ = dir_ / "prefs.sqlite";
        PlayerPrefs::UseMemoryStore();
    }
    void TearDown() override {
        // Comes before the folder is removed, so the store is no longer working on a file in it.
        PlayerPrefs::UseMemoryStore();
        fs::remove_all(dir_);
    }
    // Starts over from the file. Close leaves the values readable in memory, so the store is
    // switched to memory before opening again; what a test reads afterwards then has to come from
    // the disk.
    void Reopen() {
        PlayerPrefs::Close();
        PlayerPrefs::UseMemoryStore();
        ASSERT_TRUE(PlayerPrefs::OpenFileStore(path_));
    }

    fs::path dir_;
    fs::path path_;
};

TEST_F(PlayerPrefsTest, ReadingWithAnotherTypesGetterReturnsTheDefault) {
    ASSERT_TRUE(PlayerPrefs::OpenFileStore(path_));
    PlayerPrefs::SetInt("int", 5);
    PlayerPrefs::SetFloat("float", 2.5f);
    PlayerPrefs::SetString("string", "9");  // looks like a number, stays text
    PlayerPrefs::SetInt("retyped", 1);
    PlayerPrefs::SetString("retyped", "now text");

    // One key and what each getter must return for it. The defaults passed below (7, -1.5 and
    // "dflt") differ from every stored value, so a default can't be mistaken for stored data.
    struct Case {
        const char* key;
        bool has;
        int asInt;
        float asFloat;
        const char* asString;
    };
    // The key "int" holds 5, yet GetFloat must give -1.5 and not 5.0: values aren't converted
    // between types. "retyped" was first an integer and must behave purely as text after the
    // second set.
    const Case cases[] = {
        {"int", true, 5, -1.5f, "dflt"},      {"float", true, 7, 2.5f, "dflt"},
        {"string", true, 7, -1.5f, "9"},      {"retyped", true, 7, -1.5f, "now text"},
        {"missing", false, 7, -1.5f, "dflt"},
    };
    auto check = [&](const char* when) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(when) + " key " + c.key);
            EXPECT_EQ(PlayerPrefs::HasKey(c.key), c.has);
            EXPECT_EQ(PlayerPrefs::GetInt(c.key, 7), c.asInt);
            EXPECT_EQ(PlayerPrefs::GetFloat(c.key, -1.5f), c.asFloat);
            EXPECT_EQ(PlayerPrefs::GetString(c.key, "dflt"), c.asString);
        }
        EXPECT_EQ(PlayerPrefs::GetInt("missing"), 0);
        EXPECT_EQ(PlayerPrefs::GetFloat("missing"), 0.0f);
        EXPECT_EQ(PlayerPrefs::GetString("missing"), "");
    };
    check("in memory");
    // No frame has ended since the values were set, so this also needs closing the store to write
    // pending changes.
    Reopen();
    check("after reopening");
}

TEST_F(PlayerPrefsTest, KeysAndValuesRoundTripThroughTheFileExactly) {
    // Quotes, SQL fragments, wildcards, non-ASCII text, an empty string and a long one. "nul" is
    // also a key of its own, so a store that cut "nul\0inside" at the zero byte would merge the
    // two and lose a row.
    const std::vector<std::string> texts = {
        "",
        "it's",
        "\"double\"",
        "'); DROP TABLE prefs; --",
        "x' OR '1'='1",
        "%_\\*?",
        "ключ 🔑 キー",
        std::string("nul\0inside", 10),
        "nul",
        std::string(5000, 'k'),
    };
    const int ints[] = {0, -1, INT_MIN, INT_MAX};
    const float floats[] = {0.1f,
                            -0.0f,
                            std::numeric_limits<float>::denorm_min(),
                            std::numeric_limits<float>::max(),
                            std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity(),
                            std::numeric_limits<float>::quiet_NaN()};

    ASSERT_TRUE(PlayerPrefs::OpenFileStore(path_));
    for (size_t i = 0; i < texts.size(); ++i) {
        // Each text serves as a key holding another text, so both positions see every sample.
        PlayerPrefs::SetString(texts[i], texts[(i + 1) % texts.size()]);
    }
    for (int i : ints) PlayerPrefs::SetInt("int " + std::to_string(i), i);
    for (size_t i = 0; i < std::size(floats); ++i)
        PlayerPrefs::SetFloat("float " + std::to_string(i), floats[i]);
    PlayerPrefs::EndFrame();
    {
        // The inner scope closes this connection before the store is reopened.
        RawDb raw(path_);
        // 10 texts, 4 integers and 7 floats make 21 rows. Fewer would mean that two different keys
        // were treated as one.
        EXPECT_EQ(raw.Count(), static_cast<int>(texts.size() + std::size(ints) + std::size(floats)));
        EXPECT_EQ(raw.Text("'); DROP TABLE prefs; --"), texts[4]);
    }

    Reopen();
    for (size_t i = 0; i < texts.size(); ++i) {
        SCOPED_TRACE("text sample " + std::to_string(i));
        // The index wraps round, so the last key, 5000 letters long, holds the first sample, the
        // empty string.
        EXPECT_EQ(PlayerPrefs::GetString(texts[i], "<missing>"), texts[(i + 1) % texts.size()]);
    }
    for (int i : ints) EXPECT_EQ(PlayerPrefs::GetInt("int " + std::to_string(i), 12345), i);
    for (size_t i = 0; i < std::size(floats); ++i) {
        const float got = PlayerPrefs::GetFloat("float " + std::to_string(i), 12345.0f);
        // NaN never compares equal, not even to itself, so it's only checked for being NaN.
        if (std::isnan(floats[i])) {
            EXPECT_TRUE(std::isnan(got));
        } else {
            // Compares bits because -0.0f == 0.0f is true, and a lost sign would go unnoticed with
            // a plain comparison.
            EXPECT_EQ(std::bit_cast<uint32_t>(got), std::bit_cast<uint32_t>(floats[i]))
                << "float sample " << i;
        }
    }
}

TEST_F(PlayerPrefsTest, ChangesReachTheFileAtEndOfFrameOrSaveAndNotBefore) {
    ASSERT_TRUE(PlayerPrefs::OpenFileStore(path_));
    RawDb raw(path_);
    PlayerPrefs::SetInt("x", 1);
    // The raw connection sees only committed data, so no row here means the change is still held
    // in memory.
    EXPECT_EQ(raw.Text("x"), std::nullopt);
    PlayerPrefs::EndFrame();
    EXPECT_EQ(raw.Text("x"), "1");

    PlayerPrefs::SetInt("x", 2);
    PlayerPrefs::SetString("y", "new");
    // An overwritten key still shows its old value on disk and a new key shows no row, until Save
    // writes both without a frame ending.
    EXPECT_EQ(raw.Text("x"), "1");
    EXPECT_EQ(raw.Text("y"), std::nullopt);
    PlayerPrefs::Save();
    EXPECT_EQ(raw.Text("x"), "2");
    EXPECT_EQ(raw.Text("y"), "new");
}

TEST_F(PlayerPrefsTest, PauseFocusLossAndQuitWriteAtOnceMidFrame) {
    engine::EngineOptions options;
    options.persistentPrefs = true;
    options.persistentDataPath = dir_.string();
    options.logToStderr = false;
    // With persistentPrefs set, the engine opens the store itself, as PlayerPrefs.sqlite inside
    // persistentDataPath; the fixture's path_ isn't used here.
    engine::Engine::Initialize(options);
    const fs::path file = dir_ / "PlayerPrefs.sqlite";
    ASSERT_TRUE(fs::exists(file));
    {
        RawDb raw(file);
        // In WAL mode a reader and the writer don't block each other, which lets this connection
        // read while the store has the file open.
        EXPECT_EQ(raw.JournalMode(), "wal");
        PlayerPrefs::SetInt("paused", 1);
        engine::Engine::SetPaused(true);
        EXPECT_EQ(raw.Text("paused"), "1");
        // Unpausing first means the write checked next can come only from the loss of focus. The
        // check before SetFocused shows that the set alone wrote nothing.
        engine::Engine::SetPaused(false);
        PlayerPrefs::SetInt("unfocused", 2);
        EXPECT_EQ(raw.Text("unfocused"), std::nullopt);
        engine::Engine::SetFocused(false);
        EXPECT_EQ(raw.Text("unfocused"), "2");
        // Left pending on purpose of the check after Shutdown: no frame, pause or focus change
        // follows it.
        PlayerPrefs::SetInt("quit", 3);
    }
    engine::Engine::Shutdown();
    engine::Application::Reset();
    EXPECT_EQ(RawDb(file).Text("quit"), "3");
}

TEST_F(PlayerPrefsTest, ARunWithTheFileStartsFromTheFileNotFromAnEarlierRunInMemory) {
    engine::EngineOptions memory;
    memory.logToStderr = false;
    engine::Engine::Initialize(memory);
    PlayerPrefs::SetInt("fromMemoryRun", 1);
    engine::Engine::Shutdown();

    // Copies the first run's options and adds only the file, so the two runs differ in nothing
    // else.
    engine::EngineOptions persistent = memory;
    persistent.persistentPrefs = true;
    persistent.persistentDataPath = dir_.string();
    engine::Engine::Initialize(persistent);
    // Values set directly in a memory store are carried into a file opened later, as another test
    // here checks. Across an engine shutdown and a new Initialize they must not be.
    EXPECT_FALSE(PlayerPrefs::HasKey("fromMemoryRun"));
    PlayerPrefs::SetInt("fromFileRun", 2);
    engine::Engine::Shutdown();
    // Looks in the file too: the old key must be absent from the disk, not just hidden from
    // HasKey.
    EXPECT_EQ(RawDb(dir_ / "PlayerPrefs.sqlite").Text("fromMemoryRun"), std::nullopt);

    engine::Engine::Initialize(persistent);
    EXPECT_EQ(PlayerPrefs::GetInt("fromFileRun"), 2);
    engine::Engine::Shutdown();
    engine::Application::Reset();
}

TEST_F(PlayerPrefsTest, AFailedWriteIsKeptAndTriedAgainNextFrame) {
    ASSERT_TRUE(PlayerPrefs::OpenFileStore(path_));
    RawDb other(path_);
    // IMMEDIATE takes the lock now; a plain BEGIN would wait until its first write and block
    // nobody.
    ASSERT_TRUE(other.Exec("BEGIN IMMEDIATE"));  // holds the write lock
    PlayerPrefs::SetInt("x", 1);
    {
        CerrCapture log;
        PlayerPrefs::EndFrame();
        PlayerPrefs::EndFrame();
        const std::string text = log.Text();
        const size_t first = text.find("PlayerPrefs: could not write the settings file");
        EXPECT_NE(first, std::string::npos) << text;
        // Searches on from just past the first message, so a second one from the other EndFrame
        // would be found. Had there been no first message, npos + 1 wraps to 0 and the whole text
        // is searched.
        EXPECT_EQ(text.find("PlayerPrefs:", first + 1), std::string::npos) << "logged every frame: " << text;
    }
    ASSERT_TRUE(other.Exec("ROLLBACK"));
    EXPECT_EQ(other.Text("x"), std::nullopt);
    // Nothing was set since the failure, so the row can appear only if the failed change was kept
    // as pending.
    PlayerPrefs::EndFrame();
    EXPECT_EQ(other.Text("x"), "1");
}

TEST_F(PlayerPrefsTest, DeletionsAreReadAtOnceAndWrittenWithTheFrame) {
    ASSERT_TRUE(PlayerPrefs::OpenFileStore(path_));
    RawDb raw(path_);
    PlayerPrefs::SetInt("a", 1);
    PlayerPrefs::SetInt("b", 2);
    PlayerPrefs::EndFrame();

    PlayerPrefs::DeleteKey("a");
    EXPECT_FALSE(PlayerPrefs::HasKey("a"));
    EXPECT_EQ(PlayerPrefs::GetInt("a", -1), -1);
    // The store already answers as if the key were gone, while the file keeps the row until the
    // frame ends.
    EXPECT_EQ(raw.Text("a"), "1");
    PlayerPrefs::EndFrame();
    EXPECT_EQ(raw.Text("a"), std::nullopt);
    EXPECT_EQ(raw.Text("b"), "2");

    PlayerPrefs::DeleteAll();
    PlayerPrefs::SetInt("c", 3);  // set after the clear in the same frame: kept
    EXPECT_FALSE(PlayerPrefs::HasKey("b"));
    // This count and the next are both 1 for different reasons. Here the row is still "b", because
    // the clear is pending; after EndFrame "b" is gone and the row is "c".
    EXPECT_EQ(raw.Count(), 1);
    PlayerPrefs::EndFrame();
    EXPECT_EQ(raw.Count(), 1);
    EXPECT_EQ(raw.Text("c"), "3");

    PlayerPrefs::SetInt("d", 4);  // set then deleted within a frame: never stored
    PlayerPrefs::DeleteKey("d");
    PlayerPrefs::DeleteKey("c");  // deleted then set again within a frame: the new value
    PlayerPrefs::SetInt("c", 5);
    PlayerPrefs::EndFrame();
    EXPECT_EQ(raw.Text("d"), std::nullopt);
    EXPECT_EQ(raw.Text("c"), "5");

    // Repeats the checks on values loaded from the file, so a deletion that only took effect in
    // memory would show up here.
    Reopen();
    EXPECT_FALSE(PlayerPrefs::HasKey("a"));
    EXPECT_FALSE(PlayerPrefs::HasKey("b"));
    EXPECT_FALSE(PlayerPrefs::HasKey("d"));
    EXPECT_EQ(PlayerPrefs::GetInt("c"), 5);
}

TEST_F(PlayerPrefsTest, ChangesMadeBeforeTheFileOpensAreAppliedToIt) {
    ASSERT_TRUE(PlayerPrefs::OpenFileStore(path_));
    PlayerPrefs::SetInt("untouched", 1);
    PlayerPrefs::SetInt("overwritten", 1);
    PlayerPrefs::SetInt("deleted", 1);
    PlayerPrefs::Close();
    PlayerPrefs::UseMemoryStore();

    PlayerPrefs::SetInt("overwritten", 2);
    PlayerPrefs::SetString("early", "three");
    // The memory store has no such key at this point. The deletion must still be remembered, or
    // the row in the file would come back on opening.
    PlayerPrefs::DeleteKey("deleted");
    ASSERT_TRUE(PlayerPrefs::OpenFileStore(path_));
    EXPECT_EQ(PlayerPrefs::GetInt("untouched"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("overwritten"), 2);
    EXPECT_EQ(PlayerPrefs::GetString("early"), "three");
    EXPECT_FALSE(PlayerPrefs::HasKey("deleted"));

    RawDb raw(path_);  // written on opening, without waiting for a frame
    EXPECT_EQ(raw.Text("untouched"), "1");
    EXPECT_EQ(raw.Text("overwritten"), "2");
    EXPECT_EQ(raw.Text("early"), "three");
    EXPECT_EQ(raw.Text("deleted"), std::nullopt);
}

TEST_F(PlayerPrefsTest, UnusableFileIsLeftAloneAndTheStoreKeepsRunningInMemory) {
    // A way to spoil a valid settings file. The lambdas capture nothing, so they convert to plain
    // function pointers.
    struct Case {
        const char* name;
        void (*damage)(const fs::path&);
    };
    // The truncated case keeps half the file plus 100 bytes, so the cut falls inside a page and
    // not on a page boundary.
    const Case cases[] = {
        {"not a database", [](const fs::path& p) { WriteAt(p, 0, std::string(8192, 'z')); }},
        {"damaged page", [](const fs::path& p) { WriteAt(p, 4096 * 3 + 8, std::string(2000, '\xff')); }},
        {"truncated", [](const fs::path& p) { fs::resize_file(p, fs::file_size(p) / 2 + 100); }},
        // Reads still work; only a check at open sees it before writes spread the damage.
        {"wrong free-page count",
         [](const fs::path& p) { WriteAt(p, 36, std::string("\x00\x00\x00\x09", 4)); }},
        {"missing folder", [](const fs::path& p) { fs::remove_all(p.parent_path()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path caseDir = dir_ / c.name;
        const fs::path bad = caseDir / "prefs.sqlite";
        const fs::path good = dir_ / (std::string(c.name) + ".good.sqlite");
        fs::create_directories(caseDir);
        ASSERT_TRUE(PlayerPrefs::OpenFileStore(bad));
        // 300 rows of 200 characters are at least 60,000 bytes, well over the 32,768 required
        // below, so the offsets that get overwritten lie inside the file.
        for (int i = 0; i < 300; ++i)
            PlayerPrefs::SetString("row " + std::to_string(i), std::string(200, 'r'));
        // No EndFrame or Save came before this, so leaving the file store has to write the rows.
        // It also lets go of the file before it's damaged.
        PlayerPrefs::UseMemoryStore();
        ASSERT_GT(fs::file_size(bad), 4096u * 8);
        c.damage(bad);
        // False only for the missing folder, where there are no bytes to compare and the file must
        // simply not be created again.
        const bool existed = fs::exists(bad);
        const std::string bytes = existed ? ReadFile(bad) : std::string();

        ASSERT_TRUE(PlayerPrefs::OpenFileStore(good));
        PlayerPrefs::SetInt("kept", 42);
        CerrCapture log;
        // Opening fails after "kept" was set in another file and never saved. That change must be
        // written to the first file, and the value must also stay readable afterwards.
        EXPECT_FALSE(PlayerPrefs::OpenFileStore(bad));
        EXPECT_NE(log.Text().find("PlayerPrefs: cannot use the settings file '" + bad.string() + "'"),
                  std::string::npos)
            << log.Text();
        EXPECT_EQ(PlayerPrefs::GetInt("kept"), 42);
        // None of the calls from here to Close may touch the damaged file, though each would write
        // pending changes to a usable one.
        PlayerPrefs::SetInt("later", 7);
        PlayerPrefs::EndFrame();
        PlayerPrefs::Save();
        EXPECT_EQ(PlayerPrefs::GetInt("later"), 7);
        PlayerPrefs::Close();
        EXPECT_EQ(PlayerPrefs::GetInt("later"), 7);

        EXPECT_EQ(fs::exists(bad), existed);
        if (existed) {
            // Compared inside EXPECT_TRUE so that a mismatch prints the short message and not the
            // contents of both files.
            EXPECT_TRUE(ReadFile(bad) == bytes) << "the damaged file was modified";
        }
        EXPECT_EQ(RawDb(good).Text("kept"), "42");  // written before switching files
        PlayerPrefs::UseMemoryStore();
    }
}

// A settings file as an earlier run left it, written without this process taking its lock.
void WriteSettingsFile(const fs::path& path, int coins) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr), SQLITE_OK);
    // The table has to match what the store reads. The number after the key is the kind of value:
    // the row with 0 is read back through GetInt below, and the one with 2 through GetString.
    const std::string sql =
        "PRAGMA journal_mode=WAL;"
        "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) WITHOUT ROWID;"
        "INSERT INTO prefs VALUES ('coins', 0, " + std::to_string(coins) + "), ('name', 2, 'Borg');";
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    // Closing the last connection moves the WAL contents into the main file and removes the WAL.
    // The bytes read afterwards are therefore the whole save, and the "-wal" name is free for the
    // case that puts a folder there.
    sqlite3_close(db);
}

// The file is read but may not be written: another process holds the folder's lock, the folder
// is read-only, or the file's journal cannot be made. The run gets the saved values, keeps its
// changes in memory, Save() reports that nothing was saved, and the file stays as it was.
TEST_F(PlayerPrefsTest, AFileThatMayNotBeWrittenIsReadAndLeftAsItWas) {
    struct Case {
        const char* name;
        // Blocks writing to the file; the returned action undoes it.
        std::function<std::function<void()>(const fs::path& file)> block;
        const char* reason;
    };
    const std::vector<Case> cases = {
        {"in use",
         [](const fs::path& file) -> std::function<void()> {
             // Another process's lock: a descriptor of its own, as a second run would open.
             const int fd = ::open((file.string() + ".lock").c_str(), O_RDWR | O_CREAT, 0600);
             // flock belongs to the open file description, not to the process, so this descriptor
             // conflicts with one the store opens even though both are in the same process.
             EXPECT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
             // Closing the only descriptor releases the lock. It's captured by value because the
             // local variable is gone by the time the action runs.
             return [fd] { ::close(fd); };
         },
         "is in use by another run of the game"},
        {"journal cannot be made",
         [](const fs::path& file) -> std::function<void()> {
             const fs::path journal = file.string() + "-wal";
             // A folder under the journal's name: SQLite can't create or open a regular file
             // there.
             fs::create_directory(journal);
             return [journal] { fs::remove(journal); };
         },
         "cannot be written"},
        {"read-only folder",
         [](const fs::path& file) -> std::function<void()> {
             const fs::path folder = file.parent_path();
             fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
             // Besides ending the case, this lets TearDown delete the folder's contents, which
             // needs write permission on the folder.
             return [folder] { fs::permissions(folder, fs::perms::owner_all); };
         },
         "cannot be written"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (std::string(c.name) == "read-only folder" && ::geteuid() == 0) continue;  // root writes anyway
        const fs::path folder = dir_ / c.name;
        const fs::path file = folder / "prefs.sqlite";
        fs::create_directories(folder);
        WriteSettingsFile(file, 9);
        // Read before the block is applied, as the reference for the comparison after the run.
        const std::string bytes = ReadFile(file);
        const std::function<void()> undo = c.block(file);

        CerrCapture log;
        // False means that the run won't save, not that nothing was loaded: the next checks read
        // the saved values.
        EXPECT_FALSE(PlayerPrefs::OpenFileStore(file.string()));
        EXPECT_EQ(PlayerPrefs::GetInt("coins"), 9) << "the save is read";
        EXPECT_EQ(PlayerPrefs::GetString("name"), "Borg");
        EXPECT_NE(PlayerPrefs::notSavingReason().find(c.reason), std::string::npos) << PlayerPrefs::notSavingReason();
        EXPECT_NE(log.Text().find("this run plays without saving"), std::string::npos) << log.Text();
        PlayerPrefs::SetInt("coins", 1);
        PlayerPrefs::EndFrame();
        EXPECT_EQ(PlayerPrefs::GetInt("coins"), 1);
        EXPECT_FALSE(PlayerPrefs::Save());
        // Drops the unsaved change while writing is still blocked. With the undo first, the store
        // could get a chance to write coins = 1.
        PlayerPrefs::UseMemoryStore();
        undo();

        EXPECT_TRUE(ReadFile(file) == bytes) << "the file was written";
        ASSERT_TRUE(PlayerPrefs::OpenFileStore(file.string()));
        EXPECT_EQ(PlayerPrefs::notSavingReason(), "");
        // The saved 9, not the 1 set during the blocked run. The empty reason above and the
        // successful Save below show that a normal open clears the earlier state.
        EXPECT_EQ(PlayerPrefs::GetInt("coins"), 9);
        PlayerPrefs::SetInt("coins", 2);
        EXPECT_TRUE(PlayerPrefs::Save());
        PlayerPrefs::UseMemoryStore();
    }
}

// Stopping saving mid-run: nothing pending reaches the file, the values stay in memory.
TEST_F(PlayerPrefsTest, StopSavingLeavesTheFileAsItIs) {
    ASSERT_TRUE(PlayerPrefs::OpenFileStore(path_));
    PlayerPrefs::SetInt("coins", 9);
    ASSERT_TRUE(PlayerPrefs::Save());
    // Pending when saving stops, so neither the frame, the Save nor the Close inside Reopen may
    // write this 0. The last check finds the 9 saved before.
    PlayerPrefs::SetInt("coins", 0);
    PlayerPrefs::StopSaving("the key does not fit");
    PlayerPrefs::EndFrame();
    EXPECT_FALSE(PlayerPrefs::Save());
    EXPECT_EQ(PlayerPrefs::GetInt("coins"), 0);
    EXPECT_EQ(PlayerPrefs::notSavingReason(), "the key does not fit");
    Reopen();
    EXPECT_EQ(PlayerPrefs::GetInt("coins"), 9);
}

TEST_F(PlayerPrefsTest, CallsFromSeveralThreadsLoseNothing) {
    ASSERT_TRUE(PlayerPrefs::OpenFileStore(path_));
    constexpr int kThreads = 4;
    constexpr int kKeys = 300;
    std::atomic<int> finished = 0;
    std::vector<std::thread> workers;
    for (int t = 0; t < kThreads; ++t) {
        workers.emplace_back([t, &finished] {
            for (int i = 0; i < kKeys; ++i) {
                // The thread number starts the key, so no two threads share one and each must read
                // back exactly what it just set, whatever the others do.
                const std::string key = std::to_string(t) + "." + std::to_string(i);
                PlayerPrefs::SetInt(key, i);
                PlayerPrefs::SetString(key + ".gone", "x");
                PlayerPrefs::DeleteKey(key + ".gone");
                if (PlayerPrefs::GetInt(key, -1) != i) ADD_FAILURE() << key;
            }
            // Counted after the thread's last change. The main thread keeps ending frames until
            // all four have finished, so writes to the file overlap with the sets and deletes.
            ++finished;
        });
    }
    while (finished < kThreads) PlayerPrefs::EndFrame();
    for (std::thread& w : workers) w.join();
    Reopen();
    // 4 threads with 300 keys each leave 1200 rows. A lost set would lower the count and a
    // surviving ".gone" key would raise it. Reopen has already written whatever came after the
    // last EndFrame.
    EXPECT_EQ(RawDb(path_).Count(), kThreads * kKeys);
    for (int t = 0; t < kThreads; ++t) {
        for (int i = 0; i < kKeys; ++i)
            EXPECT_EQ(PlayerPrefs::GetInt(std::to_string(t) + "." + std::to_string(i)), i);
    }
}

// Every frame writes the same number under several keys and types, so a store showing part of a
// frame disagrees with itself. The frame count goes to the parent after each EndFrame.
[[noreturn]] void RunFrameWriter(const std::string& path, int reportFd) {
    // _exit skips the exit handlers and test teardown the child inherited from the parent. The
    // codes 3 and 4 tell a failed open from a failed report in the wait status.
    if (!PlayerPrefs::OpenFileStore(path)) _exit(3);
    for (;;) {
        // Goes on from the last stored frame, so successive writers continue one sequence. A new
        // file has no "frame", reads as 0 and starts with 1.
        const int frame = PlayerPrefs::GetInt("frame") + 1;
        PlayerPrefs::SetInt("frame", frame);
        PlayerPrefs::SetString("frame.text", std::to_string(frame));
        PlayerPrefs::SetFloat("frame.float", static_cast<float>(frame));
        // Spans several pages, so the commit takes more than one write.
        PlayerPrefs::SetString("frame.bulk",
                               std::string(6000 + frame % 977, static_cast<char>('a' + frame % 26)));
        if (frame % 2 == 1) {
            PlayerPrefs::SetInt("frame.odd", frame);
        } else {
            PlayerPrefs::DeleteKey("frame.odd");
        }
        PlayerPrefs::EndFrame();
        // Sent only once EndFrame has returned, so the parent can demand that every number it
        // received is on disk.
        if (write(reportFd, &frame, sizeof frame) != sizeof frame) _exit(4);
    }
}

bool ReadFrame(int fd, int& frame) {
    size_t got = 0;
    auto* bytes = reinterpret_cast<char*>(&frame);
    // A pipe may deliver fewer bytes than asked, so this collects a whole int. An interrupted read
    // is retried; end of file, when the writer is gone, gives false.
    while (got < sizeof frame) {
        const ssize_t n = read(fd, bytes + got, sizeof frame - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        got += static_cast<size_t>(n);
    }
    return true;
}

TEST_F(PlayerPrefsTest, KilledWriterLeavesWholeFramesOnly) {
    // The fixed seed gives the same kill counts on each run. Only the moment the signal lands
    // varies.
    std::mt19937 rng(7193);
    std::uniform_int_distribution<int> framesBeforeKill(1, 25);
    int lastFrame = 0;
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const int killAfter = framesBeforeKill(rng);
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        // The store is in memory mode here, through SetUp or the end of the previous round. An
        // open SQLite connection must not be carried across a fork.
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(fds[0]);
            RunFrameWriter(path_.string(), fds[1]);
        }
        // The parent must give up its copy of the write end. Otherwise a writer that died by
        // itself would never cause end of file, and ReadFrame would block for good.
        close(fds[1]);
        int reported = 0;
        int frames = 0;
        while (frames < killAfter && ReadFrame(fds[0], reported)) ++frames;
        kill(pid, SIGKILL);
        int status = 0;
        // Waits for the process to be really gone, and its file locks with it, before the store is
        // opened here.
        waitpid(pid, &status, 0);
        close(fds[0]);
        ASSERT_EQ(frames, killAfter) << "the writer stopped by itself, wait status " << status;
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "wait status " << status;

        ASSERT_TRUE(PlayerPrefs::OpenFileStore(path_));
        EXPECT_EQ(RawDb(path_).IntegrityCheck(), "ok");
        const int frame = PlayerPrefs::GetInt("frame");
        // The stored frame may be ahead of the reported one: killed after committing frame 6 but
        // before reporting it, the writer leaves 6 with 5 reported. It may never be behind.
        EXPECT_GE(frame, reported) << "a frame reported as ended was lost";
        // Each round waits for at least one finished frame, so the number must grow even though
        // the writer starts from the recovered file.
        EXPECT_GT(frame, lastFrame);
        EXPECT_EQ(PlayerPrefs::GetString("frame.text"), std::to_string(frame));
        EXPECT_EQ(PlayerPrefs::GetFloat("frame.float"), static_cast<float>(frame));
        // Rebuilt from the frame number alone: frame 27 gives 6027 letters 'b'. A part left from
        // another frame would differ in length or letter.
        EXPECT_EQ(PlayerPrefs::GetString("frame.bulk"),
                  std::string(6000 + frame % 977, static_cast<char>('a' + frame % 26)));
        // Covers deletion as part of the frame: an even frame with this key present would be half
        // written.
        EXPECT_EQ(PlayerPrefs::HasKey("frame.odd"), frame % 2 == 1);
        if (frame % 2 == 1) {
            EXPECT_EQ(PlayerPrefs::GetInt("frame.odd"), frame);
        }
        lastFrame = frame;
        PlayerPrefs::UseMemoryStore();
        // Later rounds build on the same file, so going on after a failure would only repeat it.
        if (HasFatalFailure() || HasNonfatalFailure()) return;
    }
}

TEST_F(PlayerPrefsTest, TheChangeCountMovesWithEveryChangeAndNotWithReads) {
    uint64_t last = PlayerPrefs::changeCount();
    // Compares with the count at the previous call and then moves the mark, so each check covers
    // just the calls since the one before.
    auto moved = [&last] {
        const uint64_t now = PlayerPrefs::changeCount();
        const bool grew = now > last;
        last = now;
        return grew;
    };
    PlayerPrefs::SetInt("a", 1);
    EXPECT_TRUE(moved());
    PlayerPrefs::GetInt("a");
    PlayerPrefs::HasKey("a");
    EXPECT_FALSE(moved()) << "reads change nothing";
    PlayerPrefs::SetString("b", "x");
    EXPECT_TRUE(moved());
    PlayerPrefs::DeleteKey("b");
    EXPECT_TRUE(moved());
    PlayerPrefs::DeleteAll();
    EXPECT_TRUE(moved());
    // The exception has to pass through RunAtomically to the caller after the set of "c" is
    // undone.
    EXPECT_THROW(PlayerPrefs::RunAtomically([] {
                     PlayerPrefs::SetFloat("c", 1.0f);
                     throw std::runtime_error("undo");
                 }),
                 std::runtime_error);
    EXPECT_TRUE(moved()) << "values put back count as a change";
    ASSERT_TRUE(PlayerPrefs::OpenFileStore(path_));
    EXPECT_TRUE(moved()) << "a store opened brings its own values";
}

}  // namespace
