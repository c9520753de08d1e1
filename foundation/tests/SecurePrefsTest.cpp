/*
 * Checks how preference keys are chosen and how SecurePrefs stores values: each name as a SHA-256
 * hash, each value as Base64 of a 16-byte IV followed by AES-256-CBC ciphertext. The helpers read
 * and write that format directly with OpenSSL, so a mistake made alike in the project's encrypting
 * and decrypting code would still be noticed. The key tests cover overrides, rejected keys and a
 * user key file shared between processes. The others go through SecurePrefs or PrefsCipher and
 * compare with the raw text held in PlayerPrefs.
 */
#include <openssl/evp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "LogCapture.h"
#include "TempDir.h"
#include "TestPrefsKey.h"
#include "engine/storage/PlayerPrefs.h"
#include "foundation/save/PrefsCipher.h"
#include "foundation/save/PrefsKey.h"
#include "foundation/save/SecurePrefs.h"

namespace {

using engine::LogType;
using engine::PlayerPrefs;
using engine::testing::EngineFixture;
using engine::testing::LogCapture;

// ---- An independent reader and writer of the stored format, straight on OpenSSL ----------

std::vector<unsigned char> Base64Decode(const std::string& text) {
    // Three bytes come from every four characters, so a buffer as long as the text is large
    // enough.
    std::vector<unsigned char> out(text.size());
    int n = EVP_DecodeBlock(out.data(), reinterpret_cast<const unsigned char*>(text.data()),
                            static_cast<int>(text.size()));
    EXPECT_GE(n, 0);
    // EVP_DecodeBlock counts the bytes that '=' stands for as zeros, so they are cut off here: a
    // last group with one '=' reports 3 bytes but holds 2.
    size_t padding = 0;
    while (padding < text.size() && text[text.size() - 1 - padding] == '=') ++padding;
    out.resize(static_cast<size_t>(n) - padding);
    return out;
}

std::string Base64Encode(const std::vector<unsigned char>& bytes) {
    // Four characters for each started group of three bytes, plus one for the terminating NUL that
    // EVP_EncodeBlock writes but does not count. For 32 bytes that is 4 * 11 + 1 = 45, cut to 44
    // below.
    std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), bytes.data(),
                            static_cast<int>(bytes.size()));
    out.resize(static_cast<size_t>(n));
    return out;
}

// The characters themselves serve as the key bytes. AES-256 reads 32 of them from this pointer
// without being told a length, so a key passed here must have at least 32.
const unsigned char* Key(const char* key = kTestPrefsKey) {
    return reinterpret_cast<const unsigned char*>(key);
}

// Takes the first 16 decoded bytes as the IV and decrypts the rest, so the stored text must decode
// to more than 16 bytes.
std::string OpenSslDecrypt(const std::string& stored, const char* key = kTestPrefsKey) {
    std::vector<unsigned char> bytes = Base64Decode(stored);
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    EVP_DecryptInit_ex(ctx, EVP_aes_256_cbc(), nullptr, Key(key), bytes.data());
    std::string plain(bytes.size(), '\0');
    int a = 0, b = 0;
    EVP_DecryptUpdate(ctx, reinterpret_cast<unsigned char*>(plain.data()), &a, bytes.data() + 16,
                      static_cast<int>(bytes.size() - 16));
    // The final call succeeds only if the padding is valid; it writes what is left after the first
    // `a` bytes, and a + b is the length of the text.
    const bool ok = EVP_DecryptFinal_ex(ctx, reinterpret_cast<unsigned char*>(plain.data()) + a, &b) == 1;
    EVP_CIPHER_CTX_free(ctx);
    EXPECT_TRUE(ok) << "padding";
    plain.resize(static_cast<size_t>(a + b));
    return plain;
}

// Builds the same layout in reverse, IV first. Taking the IV as a reference to an array of 16 lets
// the compiler refuse any other size.
std::string OpenSslEncrypt(const std::string& text, const unsigned char (&iv)[16],
                           const char* key = kTestPrefsKey) {
    std::vector<unsigned char> out(iv, iv + 16);
    // Padding adds 1 to 16 bytes, so 16 spare bytes always suffice. For "42" the result is 16
    // bytes of IV and one block, 32 in all.
    out.resize(16 + text.size() + 16);
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    EVP_EncryptInit_ex(ctx, EVP_aes_256_cbc(), nullptr, Key(key), iv);
    int a = 0, b = 0;
    EVP_EncryptUpdate(ctx, out.data() + 16, &a, reinterpret_cast<const unsigned char*>(text.data()),
                      static_cast<int>(text.size()));
    EVP_EncryptFinal_ex(ctx, out.data() + 16 + a, &b);
    EVP_CIPHER_CTX_free(ctx);
    out.resize(static_cast<size_t>(16 + a + b));
    return Base64Encode(out);
}

// Fetches the raw stored text under the hashed name, without decrypting it, or empty text if
// nothing is stored.
std::string StoredFor(const std::string& key) {
    return PlayerPrefs::GetString(SecurePrefs::HashKey(key), "");
}

// ---- Key setting ------------------------------------------------------------------------

TEST(PrefsKeyTest, RunTimeValueOverridesTheBuildValueAndBadValuesFailClearly) {
    const std::string build = "BuildKey0123456789abcdefghijklmn";
    const std::string runtime = "RunKey000123456789abcdefghijklmn";
    EXPECT_EQ(PrefsKey::Resolve(runtime.c_str(), build), runtime);
    EXPECT_EQ(PrefsKey::Resolve(nullptr, build), build);
    // An empty run-time value counts as not set.
    EXPECT_EQ(PrefsKey::Resolve("", build), build);

    struct Case {
        const char* runtime;
        std::string build;
    };
    const std::string shortKey = "Short0123456789abcdefghijklmnop";  // 31
    const std::string badChar = "Bad-Key0123456789abcdefghijklmno";  // 32, with '-'
    // The second and third cases pair a bad run-time key with a good build key: the bad one must
    // raise an error and not be passed over in favour of the other.
    for (const Case& c : {Case{nullptr, ""}, Case{shortKey.c_str(), build}, Case{badChar.c_str(), build},
                          Case{nullptr, shortKey}}) {
        try {
            PrefsKey::Resolve(c.runtime, c.build);
            ADD_FAILURE() << "no error";
        } catch (const PrefsKeyError& e) {
            const std::string message = e.what();
            EXPECT_NE(message.find("GAME_PREFS_KEY"), std::string::npos) << message;
            EXPECT_EQ(message.find(shortKey), std::string::npos) << "the key must not be shown";
            EXPECT_EQ(message.find(badChar), std::string::npos) << "the key must not be shown";
        }
    }
}

// A build configured without a key keeps one key per user: made once, owner-only, the same for
// every later call and for processes that ask at the same moment; a file that does not hold a
// valid key is refused by name, without showing what it holds.
TEST(PrefsKeyTest, TheUsersKeyIsMadeOnceOwnerOnlyAndSharedByEveryRun) {
    engine::testing::TempDir home;
    const std::string folder = (home / "config" / "Velloran" / "Glimmora").string();
    // Several processes asking at once agree on one key; each tells what it got in a file.
    std::vector<pid_t> children;
    for (int i = 0; i < 4; ++i) {
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            // Stays in place if UserKey throws, so the parent sees a key that differs from its own
            // and the test fails.
            std::string key = "failed";
            try {
                key = PrefsKey::UserKey(folder);
            } catch (const std::exception&) {
            }
            // The temporary stream is closed at the end of this statement, which puts the key in
            // the file before _exit, where open streams are not flushed.
            std::ofstream(home / ("child-" + std::to_string(i))) << key;
            // Leaves without running destructors or exit handlers, so the child neither returns
            // into the test runner nor destroys its copy of the parent's TempDir.
            _exit(0);
        }
        children.push_back(pid);
    }
    std::vector<std::string> keys;
    for (std::size_t i = 0; i < children.size(); ++i) {
        // Waiting first guarantees that the child has finished writing its file.
        waitpid(children[i], nullptr, 0);
        std::string got;
        std::ifstream(home / ("child-" + std::to_string(i))) >> got;
        keys.push_back(got);
    }
    const std::string key = PrefsKey::UserKey(folder);
    EXPECT_TRUE(PrefsKey::IsValid(key));
    for (const std::string& other : keys) EXPECT_EQ(other, key);
    // Asking again in the same process must give the stored key, not a new one.
    EXPECT_EQ(PrefsKey::UserKey(folder), key);

    namespace fs = std::filesystem;
    const fs::path file = fs::path(folder) / PrefsKey::kUserKeyFile;
    // Exactly 0600 on the file and 0700 on its folder: any access for group or others fails the
    // test.
    EXPECT_EQ(fs::status(file).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(fs::status(folder).permissions() & fs::perms::all, fs::perms::owner_all);
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1) << "no staging file left";

    std::ofstream(file, std::ios::trunc) << "short-and-not-a-key\n";
    // With the folder given, the message must name the damaged file; with an empty folder there is
    // no file to name and it must point to the setting instead.
    for (const std::string& where : {folder, std::string()}) {
        try {
            PrefsKey::UserKey(where);
            ADD_FAILURE() << "no error for '" << where << "'";
        } catch (const PrefsKeyError& e) {
            const std::string message = e.what();
            EXPECT_NE(message.find(where.empty() ? "GAME_PREFS_KEY" : file.string()), std::string::npos) << message;
            EXPECT_EQ(message.find("short-and-not-a-key"), std::string::npos) << message;
        }
    }
}

// ---- Stored format ----------------------------------------------------------------------

class SecurePrefsTest : public EngineFixture {};

TEST_F(SecurePrefsTest, StoredNameIsTheLowercaseHexSha256OfTheKey) {
    // The widely published SHA-256 test value for "abc", so the hash is compared with an outside
    // reference.
    EXPECT_EQ(SecurePrefs::HashKey("abc"),
              "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    const std::string name = SecurePrefs::HashKey("animal.Sparkit.level");
    EXPECT_EQ(name.size(), 64u);
    EXPECT_EQ(name.find_first_not_of("0123456789abcdef"), std::string::npos);

    SecurePrefs::SetInt("plain key", 1);
    // The readable name must not appear in the store, only its hash.
    EXPECT_FALSE(PlayerPrefs::HasKey("plain key"));
    EXPECT_TRUE(PlayerPrefs::HasKey(SecurePrefs::HashKey("plain key")));
}

TEST_F(SecurePrefsTest, StoredValuesDecryptWithOpenSslToTheirTextForms) {
    SecurePrefs::SetString("s", "héllo wörld");
    SecurePrefs::SetInt("i", -42);
    SecurePrefs::SetFloat("f", 0.5f);
    SecurePrefs::SetFloat("big", 100.0f);
    SecurePrefs::SetFloat("tiny", 1e-05f);
    SecurePrefs::SetBool("t", true);
    SecurePrefs::SetBool("n", false);
    // The texts are part of the format: no trailing zeros on 100, an upper-case E with a two-digit
    // exponent, and booleans with a capital letter. Changing one would change what other readers
    // of the format find.
    EXPECT_EQ(OpenSslDecrypt(StoredFor("s")), "héllo wörld");
    EXPECT_EQ(OpenSslDecrypt(StoredFor("i")), "-42");
    EXPECT_EQ(OpenSslDecrypt(StoredFor("f")), "0.5");
    EXPECT_EQ(OpenSslDecrypt(StoredFor("big")), "100");
    EXPECT_EQ(OpenSslDecrypt(StoredFor("tiny")), "1E-05");
    EXPECT_EQ(OpenSslDecrypt(StoredFor("t")), "True");
    EXPECT_EQ(OpenSslDecrypt(StoredFor("n")), "False");
}

TEST_F(SecurePrefsTest, ValuesWrittenByAnotherWriterOfTheFormatReadBack) {
    const unsigned char iv[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    PlayerPrefs::SetString(SecurePrefs::HashKey("text"), OpenSslEncrypt("from elsewhere", iv));
    // Reading is more lenient than writing: surrounding spaces, a plus sign, a thousands comma and
    // any letter case are accepted. "1,234.5e1" is 1234.5 * 10 = 12345.
    PlayerPrefs::SetString(SecurePrefs::HashKey("int"), OpenSslEncrypt(" +17 ", iv));
    PlayerPrefs::SetString(SecurePrefs::HashKey("float"), OpenSslEncrypt("1,234.5e1", iv));
    PlayerPrefs::SetString(SecurePrefs::HashKey("bool"), OpenSslEncrypt("  tRUE ", iv));
    EXPECT_EQ(SecurePrefs::GetString("text"), "from elsewhere");
    EXPECT_EQ(SecurePrefs::GetInt("int", 0), 17);
    EXPECT_FLOAT_EQ(SecurePrefs::GetFloat("float", 0), 12345.0f);
    EXPECT_TRUE(SecurePrefs::GetBool("bool", false));
}

TEST_F(SecurePrefsTest, StoredLengthFollowsTheBlockPadding) {
    struct Case {
        size_t textBytes;
        size_t storedChars;
    };
    // Padding always adds at least one byte, so a full block grows by another. 15 bytes give 16 +
    // 16 = 32 bytes and 44 characters; 16 bytes give 16 + 32 = 48 and 64; 32 bytes give 16 + 48 =
    // 64 and 88.
    for (const Case c : {Case{0, 44}, Case{1, 44}, Case{15, 44}, Case{16, 64}, Case{31, 64}, Case{32, 88}}) {
        SecurePrefs::SetString("len", std::string(c.textBytes, 'x'));
        EXPECT_EQ(StoredFor("len").size(), c.storedChars) << c.textBytes << " bytes";
        // The Base64 must be one unbroken line.
        EXPECT_EQ(StoredFor("len").find_first_of("\r\n"), std::string::npos);
    }
}

TEST_F(SecurePrefsTest, EveryWriteDrawsAFreshIv) {
    SecurePrefs::SetInt("same", 7);
    const std::string first = StoredFor("same");
    SecurePrefs::SetInt("same", 7);
    const std::string second = StoredFor("same");
    EXPECT_NE(first, second);
    const std::vector<unsigned char> a = Base64Decode(first), b = Base64Decode(second);
    // Comparing the first 16 decoded bytes shows that the IV itself changed, not merely the
    // ciphertext after it.
    EXPECT_FALSE(std::equal(a.begin(), a.begin() + 16, b.begin())) << "the IVs differ";
    EXPECT_EQ(PrefsCipher::DecryptInt(first, 0), 7);
    EXPECT_EQ(PrefsCipher::DecryptInt(second, 0), 7);
}

// ---- Typed reads ------------------------------------------------------------------------

TEST_F(SecurePrefsTest, NeverWrittenKeysGiveTheCallersDefaults) {
    EXPECT_FALSE(SecurePrefs::HasKey("nothing"));
    EXPECT_EQ(SecurePrefs::GetString("nothing", "dflt"), "dflt");
    EXPECT_EQ(SecurePrefs::GetInt("nothing", 9), 9);
    EXPECT_FLOAT_EQ(SecurePrefs::GetFloat("nothing", 2.5f), 2.5f);
    EXPECT_TRUE(SecurePrefs::GetBool("nothing", true));
}

TEST_F(SecurePrefsTest, EmptyTextIsStoredAndReadsBackEmptyNotAsTheDefault) {
    SecurePrefs::SetString("empty", "");
    EXPECT_TRUE(SecurePrefs::HasKey("empty"));
    // Even empty text is padded to a whole block, so its stored form is not empty and can be told
    // from a key that was never written.
    EXPECT_EQ(StoredFor("empty").size(), 44u);
    EXPECT_EQ(SecurePrefs::GetString("empty", "dflt"), "");
}

TEST_F(SecurePrefsTest, FloatsComeBackRoundedToSevenSignificantDigits) {
    SecurePrefs::SetFloat("f", 0.1f);
    EXPECT_EQ(SecurePrefs::GetFloat("f", 0), 0.1f);
    SecurePrefs::SetFloat("f", 123.456789f);
    // Seven significant digits keep 123.4568 of 123.456789, so the value read back is the rounded
    // one and not the float that was passed in.
    EXPECT_EQ(OpenSslDecrypt(StoredFor("f")), "123.4568");
    EXPECT_EQ(SecurePrefs::GetFloat("f", 0), 123.4568f);
    SecurePrefs::SetFloat("f", -3.0e12f);
    EXPECT_EQ(SecurePrefs::GetFloat("f", 0), -3.0e12f);
}

TEST_F(SecurePrefsTest, BooleansReadInAnyLetterCaseWithSurroundingSpace) {
    const unsigned char iv[16] = {};
    struct Case {
        const char* text;
        std::optional<bool> parsed;  // none: the caller's default
    };
    for (const Case& c : {Case{"True", true}, Case{"true", true}, Case{" TRUE\t", true}, Case{"FaLsE", false},
                          Case{"1", std::nullopt}, Case{"yes", std::nullopt}}) {
        PlayerPrefs::SetString(SecurePrefs::HashKey("b"), OpenSslEncrypt(c.text, iv));
        // Reading with both defaults tells a parsed value from a fallback: "1" gives true and then
        // false, so it was not parsed.
        EXPECT_EQ(SecurePrefs::GetBool("b", true), c.parsed.value_or(true)) << c.text;
        EXPECT_EQ(SecurePrefs::GetBool("b", false), c.parsed.value_or(false)) << c.text;
    }
}

TEST_F(SecurePrefsTest, ReadingAnotherKindWorksWhereTheTextParses) {
    LogCapture log;
    SecurePrefs::SetInt("n", 5);
    EXPECT_FLOAT_EQ(SecurePrefs::GetFloat("n", 0), 5.0f);
    SecurePrefs::SetFloat("x", 1.5f);
    // "1.5" is not a whole number, so the default comes back instead of a truncated 1.
    EXPECT_EQ(SecurePrefs::GetInt("x", 7), 7);
    SecurePrefs::SetBool("b", true);
    EXPECT_EQ(SecurePrefs::GetInt("b", 3), 3);
    SecurePrefs::SetInt("d", 1);
    EXPECT_FALSE(SecurePrefs::GetBool("d", false));
    // One more than the largest 32-bit int, 2147483647: the read must give the default and not
    // wrap round.
    SecurePrefs::SetString("big", "2147483648");
    EXPECT_EQ(SecurePrefs::GetInt("big", -1), -1);
    EXPECT_EQ(log.ErrorCount(), 0u) << "a value that does not parse is not an error";
}

TEST_F(SecurePrefsTest, UndecryptableValuesLogAndGiveDefaultsOrEmptyText) {
    struct Case {
        std::string stored;
        const char* why;
    };
    // A fixed IV makes the wrong-key case come out the same on every run. With a random one, a
    // wrong key would now and then end in bytes that look like valid padding, about once in 256
    // tries.
    const unsigned char iv[16] = {9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 1, 2, 3, 4, 5, 6};
    const std::vector<Case> cases = {
        {"not base64!", "outside the alphabet"},
        {"QUJD", "shorter than the IV"},
        {Base64Encode(std::vector<unsigned char>(16 + 20, 1)), "not whole blocks"},
        {OpenSslEncrypt("42", iv, "OtherKey0123456789abcdefghijklmn"), "another key"},
    };
    for (const Case& c : cases) {
        LogCapture log;
        PlayerPrefs::SetString(SecurePrefs::HashKey("bad"), c.stored);
        EXPECT_EQ(SecurePrefs::GetInt("bad", 11), 11) << c.why;
        // Text reads differ from number reads here: a failed decryption gives empty text, not the
        // caller's default.
        EXPECT_EQ(SecurePrefs::GetString("bad", "dflt"), "") << c.why;
        // One error for each of the two reads above.
        EXPECT_EQ(log.Count(LogType::Error, "Decryption failed: "), 2u) << c.why;
        EXPECT_TRUE(SecurePrefs::HasKey("bad"));
    }
}

TEST_F(SecurePrefsTest, EmptyStoredTextDecryptsToTheEmptyValueNotTheDefault) {
    EXPECT_EQ(PrefsCipher::DecryptString("", "dflt"), "");
    // Empty stored text counts as a value that is present, so numbers give zero and booleans
    // false, without using the default.
    EXPECT_EQ(PrefsCipher::DecryptInt("", 5), 0);
    EXPECT_EQ(PrefsCipher::DecryptFloat("", 5), 0.0f);
    EXPECT_FALSE(PrefsCipher::DecryptBool("", true));
    EXPECT_EQ(PrefsCipher::Decrypt(PrefsCipher::EncryptString("round trip")), "round trip");
}

// A save made with another key is found before anything is written; plain settings, values of
// this key and a damaged value among them pass, and the reason never shows a key.
TEST_F(SecurePrefsTest, KeyProblemFindsASaveMadeWithAnotherKey) {
    PlayerPrefs::SetString("Island.LastVisted", "GrassLand");  // a plain setting
    SecurePrefs::SetInt("animal.Thornback.level", 2);
    SecurePrefs::SetString("player.saveData", R"({"wallet":{"coins":9}})");
    SecurePrefs::SetBool("Thornback.tamed", true);
    PlayerPrefs::SetString(SecurePrefs::HashKey("damaged"), "not base64!");
    // One of the four encrypted values fails at this point, and that alone must not be reported as
    // a wrong key.
    EXPECT_EQ(SecurePrefs::KeyProblem(), "") << "one damaged value reads as its default";

    const char* otherKey = "OtherKey123456789abcdefghijKLMNO";
    const unsigned char iv[16] = {7};
    for (const char* key : {"animal.Borg.level", "animal.Sparkit.level", "coins"})
        PlayerPrefs::SetString(SecurePrefs::HashKey(key), OpenSslEncrypt("1", iv, otherKey));
    LogCapture log;
    const std::string problem = SecurePrefs::KeyProblem();
    // The seven are three values of this key, the damaged one and three of the other key; the last
    // four fail. The plain setting is not counted, since its name is not a hash.
    EXPECT_NE(problem.find("4 of the 7 saved values cannot be decrypted"), std::string::npos) << problem;
    EXPECT_NE(problem.find("GAME_PREFS_KEY"), std::string::npos) << problem;
    EXPECT_EQ(problem.find(otherKey), std::string::npos);
    EXPECT_EQ(problem.find(kTestPrefsKey), std::string::npos);
    // The capture starts after the writes, so it covers just the KeyProblem call.
    EXPECT_EQ(log.Count(LogType::Error, "Decryption failed"), 0u) << "the check itself logs nothing";
}

}  // namespace
