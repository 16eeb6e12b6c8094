/*
 * Exercises the registry calls and compares return codes, types, sizes and bytes with fixed
 * expectations. Create, Open and SetText check their own call, so a test body can concentrate on
 * the behaviour it is about; handles from Create and Open are closed by the caller. The
 * RegistryTest cases run on the fixture's file, while the RegistryFileTest cases set
 * LINTARO_REGISTRY themselves, because the place and state of the file are what they check.
 * Changing that variable between calls moves the process to another file.
 */
#include "platform/registry/Registry.h"

#include "platform/base/CodePage.h"
#include "platform/base/LastError.h"
#include "platform/registry/tests/RegistryFixture.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <sqlite3.h>

using namespace platform;
using testing_registry::RegistryTest;
using testing_registry::ScopedEnv;
using testing_registry::TempFolder;

namespace {

// A failure is reported with the path but doesn't stop the test, and the handle returned is then
// whatever the call left, starting from null.
HKEY Create(HKEY root, const char* path, std::uint32_t* disposition = nullptr) {
    HKEY key = nullptr;
    EXPECT_EQ(RegCreateKeyExA(root, path, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, disposition), ERROR_SUCCESS)
        << path;
    return key;
}

HKEY Open(HKEY root, const char* path, std::uint32_t access) {
    HKEY key = nullptr;
    EXPECT_EQ(RegOpenKeyExA(root, path, 0, access, &key), ERROR_SUCCESS) << path;
    return key;
}

// Counts the terminating NUL as data, as the size checks below expect: "two" is stored as 4 bytes.
void SetText(HKEY key, const char* name, std::uint32_t type, const std::string& text) {
    ASSERT_EQ(RegSetValueExA(key, name, 0, type, reinterpret_cast<const unsigned char*>(text.c_str()),
                             static_cast<std::uint32_t>(text.size() + 1)),
              ERROR_SUCCESS);
}

// Collects names from index 0 until a call doesn't succeed. An error ends the list just as running
// out of subkeys does, so it shows up as missing names in the caller's comparison.
std::vector<std::string> Subkeys(HKEY key) {
    std::vector<std::string> names;
    char name[256];
    for (std::uint32_t i = 0;; ++i) {
        // Input is the buffer size and output the name length, so it must be reset before each
        // call.
        std::uint32_t length = sizeof name;
        if (SHEnumKeyExA(key, i, name, &length) != ERROR_SUCCESS) break;
        names.emplace_back(name, length);
    }
    return names;
}

// Binary mode keeps the bytes exact for the before-and-after comparison. A file that can't be
// opened gives an empty string.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST_F(RegistryTest, NamesIgnoreCaseAndKeepTheirSpelling) {
    SetAnsiCodePage(1252);
    std::uint32_t disposition = 0;
    // In code page 1252 the byte E9 is a small e with an acute accent and C9 is its capital, so
    // case folding has to work beyond ASCII for the second path to reach this key.
    HKEY first = Create(HKEY_CURRENT_USER, "Software\\MiXed\\Caf\xE9", &disposition);
    EXPECT_EQ(disposition, REG_CREATED_NEW_KEY);
    // The doubled and the trailing backslash must not create keys with empty names: the path still
    // leads to the existing key.
    HKEY again = Create(HKEY_CURRENT_USER, "SOFTWARE\\\\mixed\\CAF\xC9\\", &disposition);
    EXPECT_EQ(disposition, REG_OPENED_EXISTING_KEY);
    // Both handles refer to one key, so the second call replaces the first value instead of adding
    // another.
    SetText(first, "Name", REG_SZ, "one");
    SetText(again, "NAME", REG_SZ, "two");

    HKEY software = Open(HKEY_CURRENT_USER, "software", KEY_READ);
    EXPECT_EQ(Subkeys(software), std::vector<std::string>{"MiXed"});
    HKEY mixed = Open(software, "MIXED", KEY_READ);
    EXPECT_EQ(Subkeys(mixed), std::vector<std::string>{"Caf\xE9"});

    std::uint32_t values = 0, longestName = 0, longestData = 0;
    ASSERT_EQ(RegQueryInfoKeyA(first, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &values, &longestName,
                               &longestData, nullptr, nullptr),
              ERROR_SUCCESS);
    // One value is left, with the name "Name" of 4 characters and the data "two" of 3 letters plus
    // the NUL, which also makes 4.
    EXPECT_EQ(values, 1u);
    EXPECT_EQ(longestName, 4u);
    EXPECT_EQ(longestData, 4u);
    char text[16];
    std::uint32_t size = sizeof text;
    ASSERT_EQ(RegQueryValueExA(first, "name", nullptr, nullptr, reinterpret_cast<unsigned char*>(text), &size),
              ERROR_SUCCESS);
    EXPECT_STREQ(text, "two");

    // The file holds Unicode: a process with another code page reads the same name.
    SetAnsiCodePage(65001);
    EXPECT_EQ(Subkeys(mixed), std::vector<std::string>{"Caf\xC3\xA9"});
    SetAnsiCodePage(1252);
    for (HKEY key : {first, again, software, mixed}) EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
}

TEST_F(RegistryTest, ExpandableStringsExpandOnlyInTheShellQuery) {
    ScopedEnv a("LINTARO_TEST_A", "alpha");
    ScopedEnv empty("LINTARO_TEST_EMPTY", "");
    // A percent sign closes a name and isn't used again to open the next one: in the case that
    // starts with the unset variable, that name is kept whole and the text after it has only a
    // lone percent sign left. A variable set to nothing disappears, while an unset one stays as
    // written.
    struct Case {
        std::string stored, expanded;
    } cases[] = {
        {"%LINTARO_TEST_A%/x", "alpha/x"},
        {"%LINTARO_TEST_UNSET%/x", "%LINTARO_TEST_UNSET%/x"},
        {"%LINTARO_TEST_A%%LINTARO_TEST_A%", "alphaalpha"},
        {"%LINTARO_TEST_EMPTY%x", "x"},
        {"100% of %LINTARO_TEST_A", "100% of %LINTARO_TEST_A"},
        {"%%", "%%"},
        {"%LINTARO_TEST_UNSET%LINTARO_TEST_A%", "%LINTARO_TEST_UNSET%LINTARO_TEST_A%"},
        {"%LINTARO_TEST_A%b%", "alphab%"},
        {"no variables", "no variables"},
    };
    HKEY key = Create(HKEY_CURRENT_USER, "Software\\Expand");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        SetText(key, "v", REG_EXPAND_SZ, c.stored);
        char buffer[128];
        std::uint32_t type = 0, size = sizeof buffer;
        ASSERT_EQ(SHQueryValueExA(key, "v", nullptr, &type, buffer, &size), ERROR_SUCCESS);
        // The shell query reports expanded text as a plain string, while the raw query below keeps
        // the stored type.
        EXPECT_EQ(type, REG_SZ);
        EXPECT_EQ(std::string(buffer), c.expanded);
        // The reported size is the longer of the two texts plus the NUL, not the length of the
        // result. "%LINTARO_TEST_A%/x" has 18 characters and "alpha/x" has 7, so the answer is 19.
        EXPECT_EQ(size, std::max(c.stored.size(), c.expanded.size()) + 1);

        // The shell query has overwritten size with its answer, so the capacity is given again
        // before the raw query.
        size = sizeof buffer;
        ASSERT_EQ(RegQueryValueExA(key, "v", nullptr, &type, reinterpret_cast<unsigned char*>(buffer), &size),
                  ERROR_SUCCESS);
        EXPECT_EQ(type, REG_EXPAND_SZ);
        EXPECT_EQ(std::string(buffer), c.stored);
        EXPECT_EQ(size, c.stored.size() + 1);
    }
    RegCloseKey(key);
}

TEST_F(RegistryTest, ValuesEnumerateInNameOrderWithTypeAndData) {
    HKEY key = Create(HKEY_CURRENT_USER, "Software\\Values");
    SetText(key, "beta", REG_SZ, "two");
    SetText(key, "Alpha", REG_EXPAND_SZ, "%X%");
    // The number 7 as a DWORD, lowest byte first.
    const unsigned char number[4] = {7, 0, 0, 0};
    ASSERT_EQ(RegSetValueExA(key, "gamma", 0, REG_DWORD, number, 4), ERROR_SUCCESS);

    struct Seen {
        std::string name;
        std::uint32_t type;
        std::string data;
        // Needed by the comparison of the two vectors at the end.
        bool operator==(const Seen& o) const { return name == o.name && type == o.type && data == o.data; }
    };
    std::vector<Seen> seen;
    // Declared outside the loop so that the code that ended it can be checked: running out of
    // values is the only accepted reason.
    std::int32_t result;
    for (std::uint32_t i = 0;; ++i) {
        char name[16], data[16];
        std::uint32_t nameLength = sizeof name, type = 0, size = sizeof data;
        result = RegEnumValueA(key, i, name, &nameLength, nullptr, &type, reinterpret_cast<unsigned char*>(data), &size);
        if (result != ERROR_SUCCESS) break;
        // The name length leaves out the NUL while the data size includes it, so the expected
        // strings below carry an explicit NUL and the names don't.
        seen.push_back({std::string(name, nameLength), type, std::string(data, size)});
    }
    EXPECT_EQ(result, ERROR_NO_MORE_ITEMS);
    // The values were set in the order beta, Alpha, gamma and must come back sorted by name.
    std::vector<Seen> expected = {{"Alpha", REG_EXPAND_SZ, std::string("%X%") + '\0'},
                                  {"beta", REG_SZ, std::string("two") + '\0'},
                                  {"gamma", REG_DWORD, std::string("\x07\0\0\0", 4)}};
    EXPECT_EQ(seen, expected);

    // A name buffer without room for the NUL is refused; no data asked is fine.
    char name[5];
    // "Alpha" has 5 characters and needs 6 bytes with its NUL, so 5 is the largest size that must
    // fail.
    std::uint32_t nameLength = 5;
    EXPECT_EQ(RegEnumValueA(key, 0, name, &nameLength, nullptr, nullptr, nullptr, nullptr), ERROR_MORE_DATA);
    char wide[6];
    nameLength = 6;
    EXPECT_EQ(RegEnumValueA(key, 0, wide, &nameLength, nullptr, nullptr, nullptr, nullptr), ERROR_SUCCESS);
    EXPECT_EQ(nameLength, 5u);
    RegCloseKey(key);
}

TEST_F(RegistryTest, SizesAndBuffers) {
    HKEY key = Create(HKEY_LOCAL_MACHINE, "Software\\Sizes");
    std::string long_text(300, 'x');
    SetText(key, "long", REG_SZ, long_text);
    // Null data with size 0 stores no bytes at all, not even a NUL, so both queries of this value
    // report size 0.
    ASSERT_EQ(RegSetValueExA(key, "empty", 0, REG_SZ, nullptr, 0), ERROR_SUCCESS);

    // The 300 letters and their NUL make 301 bytes, so 300 is one short and 301 just fits. The
    // size column is the full stored size even when the call fails, which lets a caller allocate
    // and try again.
    struct Case {
        const char* name;
        std::uint32_t buffer;
        std::int32_t result;
        std::uint32_t size;
    } cases[] = {
        {"long", 0, ERROR_SUCCESS, 301},  // size only
        {"long", 256, ERROR_MORE_DATA, 301},
        {"long", 300, ERROR_MORE_DATA, 301},
        {"long", 301, ERROR_SUCCESS, 301},
        {"empty", 0, ERROR_SUCCESS, 0},
        {"empty", 16, ERROR_SUCCESS, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.buffer));
        // One byte more than the call is told about, so the vector has an element even when the
        // case asks for size 0. The filler shows whether a refused query has written to the start
        // of the buffer.
        std::vector<char> buffer(c.buffer + 1, '~');
        std::uint32_t type = 0, size = c.buffer;
        // A null buffer turns the call into a question about the size, which succeeds although
        // nothing is copied.
        std::int32_t result = SHQueryValueExA(key, c.name, nullptr, &type, c.buffer ? buffer.data() : nullptr, &size);
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(size, c.size);
        EXPECT_EQ(type, REG_SZ);
        if (c.buffer && result == ERROR_SUCCESS && c.size > 0) {
            EXPECT_EQ(std::string(buffer.data()), long_text);
        }
        if (result == ERROR_MORE_DATA) {
            EXPECT_EQ(buffer[0], '~');
        }
    }
    RegCloseKey(key);
}

TEST_F(RegistryTest, FailuresAnswerWindowsCodesAndSetTheLastError) {
    HKEY parent = Create(HKEY_CURRENT_USER, "Software\\Errors\\Child");
    RegCloseKey(parent);
    // Three handles to one key that differ only in their rights, so an access failure below comes
    // from the handle and not from the key.
    HKEY readOnly = Open(HKEY_CURRENT_USER, "Software\\Errors", KEY_READ);
    HKEY queryOnly = Open(HKEY_CURRENT_USER, "Software\\Errors", KEY_QUERY_VALUE);
    HKEY enumOnly = Open(HKEY_CURRENT_USER, "Software\\Errors", KEY_ENUMERATE_SUB_KEYS);
    // This handle stays open while its key is deleted. Later calls on it must say that the key is
    // gone, which is a different answer from that for a closed handle.
    HKEY doomed = Create(HKEY_CURRENT_USER, "Software\\Doomed");
    ASSERT_EQ(RegDeleteKeyA(HKEY_CURRENT_USER, "Software\\Doomed"), ERROR_SUCCESS);
    HKEY closed = Open(HKEY_CURRENT_USER, "Software", KEY_READ);
    ASSERT_EQ(RegCloseKey(closed), ERROR_SUCCESS);
    const unsigned char one[] = "1";
    char name[64];
    std::uint32_t length = sizeof name;
    // The value is zero but its address isn't null, and it is the non-null pointer that the query
    // must refuse.
    std::uint32_t reservedField = 0;
    HKEY out = nullptr;

    // Each case names the return code and the thread's last error separately, because they don't
    // map one to one: a missing key and a deleted key return different codes but share ENOENT. The
    // index 1 in the last case is just past the single subkey "Child".
    struct Case {
        const char* what;
        std::function<std::int32_t()> call;
        std::int32_t code;
        int lastError;
    } cases[] = {
        {"missing key", [&] { return RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Nope", 0, KEY_READ, &out); },
         ERROR_FILE_NOT_FOUND, ENOENT},
        {"missing value", [&] { return SHQueryValueExA(readOnly, "nope", nullptr, nullptr, nullptr, nullptr); },
         ERROR_FILE_NOT_FOUND, ENOENT},
        {"delete missing value", [&] { return RegDeleteValueA(HKEY_CURRENT_USER, "nope"); }, ERROR_FILE_NOT_FOUND,
         ENOENT},
        {"delete missing key", [&] { return RegDeleteKeyA(HKEY_CURRENT_USER, "Software\\Nope"); },
         ERROR_FILE_NOT_FOUND, ENOENT},
        {"set on a read handle", [&] { return RegSetValueExA(readOnly, "v", 0, REG_SZ, one, 2); },
         ERROR_ACCESS_DENIED, EACCES},
        {"create under a read handle",
         [&] { return RegCreateKeyExA(readOnly, "x", 0, nullptr, 0, KEY_READ, nullptr, &out, nullptr); },
         ERROR_ACCESS_DENIED, EACCES},
        {"enumerate without the right", [&] { return SHEnumKeyExA(queryOnly, 0, name, &length); },
         ERROR_ACCESS_DENIED, EACCES},
        {"query without the right",
         [&] { return RegQueryValueExA(enumOnly, "v", nullptr, nullptr, nullptr, nullptr); }, ERROR_ACCESS_DENIED,
         EACCES},
        {"delete a key with subkeys", [&] { return RegDeleteKeyA(HKEY_CURRENT_USER, "Software\\Errors"); },
         ERROR_ACCESS_DENIED, EACCES},
        {"delete a root", [&] { return RegDeleteKeyA(HKEY_CURRENT_USER, ""); }, ERROR_ACCESS_DENIED, EACCES},
        {"performance root",
         [&] { return RegOpenKeyExA(HKEY_PERFORMANCE_DATA, "x", 0, KEY_READ, &out); }, ERROR_INVALID_HANDLE, EBADF},
        {"closed handle", [&] { return SHEnumKeyExA(closed, 0, name, &length); }, ERROR_INVALID_HANDLE, EBADF},
        {"closed twice", [&] { return RegCloseKey(closed); }, ERROR_INVALID_HANDLE, EBADF},
        {"deleted key", [&] { return RegSetValueExA(doomed, "v", 0, REG_SZ, one, 2); }, ERROR_KEY_DELETED, ENOENT},
        {"reserved not null",
         [&] { return RegQueryValueExA(readOnly, "v", &reservedField, nullptr, nullptr, nullptr); },
         ERROR_INVALID_PARAMETER, EINVAL},
        {"past the last subkey", [&] { return SHEnumKeyExA(readOnly, 1, name, &length); }, ERROR_NO_MORE_ITEMS,
         ENODATA},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Cleared each time, so an error left by the previous case can't make this one pass.
        SetLastError(0);
        // Several cases share this variable, and an enumeration may overwrite it.
        length = sizeof name;
        EXPECT_EQ(c.call(), c.code);
        EXPECT_EQ(GetLastError(), c.lastError);
    }
    // No failed open or create may have stored a handle.
    EXPECT_EQ(out, nullptr);
    // The failed delete left the key and its subkey in place.
    EXPECT_EQ(Subkeys(readOnly), std::vector<std::string>{"Child"});
    // Closing also succeeds for the handle whose key was deleted.
    for (HKEY key : {readOnly, queryOnly, enumOnly, doomed}) EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
}

TEST_F(RegistryTest, DeletedKeyTakesItsValuesAlong) {
    HKEY key = Create(HKEY_CURRENT_USER, "Software\\Gone");
    SetText(key, "v", REG_SZ, "old");
    RegCloseKey(key);
    ASSERT_EQ(RegDeleteKeyA(HKEY_CURRENT_USER, "software\\GONE"), ERROR_SUCCESS);
    // The same path now names a new key. Finding the old value here would mean that its row had
    // survived the deletion.
    key = Create(HKEY_CURRENT_USER, "Software\\Gone");
    EXPECT_EQ(SHQueryValueExA(key, "v", nullptr, nullptr, nullptr, nullptr), ERROR_FILE_NOT_FOUND);
    RegCloseKey(key);
}

TEST(RegistryFileTest, LivesInTheConfigurationFolderUnlessNamed) {
    TempFolder folder;
    ScopedEnv config("XDG_CONFIG_HOME", folder.Path() + "/config");
    ScopedEnv named("LINTARO_REGISTRY", "");
    HKEY key = Create(HKEY_CURRENT_USER, "Software\\Where");
    RegCloseKey(key);
    EXPECT_TRUE(std::filesystem::exists(folder.Path() + "/config/Velmora/registry.db"));

    // A named file in a folder that does not exist yet: both are created, and the
    // key written above is not in it.
    std::string file = folder.Path() + "/deep/er/own.db";
    // The next call must notice the changed variable and leave the file opened before.
    setenv("LINTARO_REGISTRY", file.c_str(), 1);
    // The lookup fails, but opening the store for it has already created the folders and the file.
    EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Where", 0, KEY_READ, &key), ERROR_FILE_NOT_FOUND);
    EXPECT_TRUE(std::filesystem::exists(file));
}

TEST(RegistryFileTest, DamagedOrForeignFilesAreRefusedAndLeftAlone) {
    TempFolder folder;
    std::string real = folder.Path() + "/real.db";
    {
        ScopedEnv env("LINTARO_REGISTRY", real);
        HKEY key = Create(HKEY_CURRENT_USER, "Software\\Real");
        // 200 values of 101 bytes each come to more than 20,000 bytes, so the file is far longer
        // than the piece cut from it below.
        for (int i = 0; i < 200; ++i) SetText(key, ("value" + std::to_string(i)).c_str(), REG_SZ, std::string(100, 'v'));
        RegCloseKey(key);
    }
    std::string foreign = folder.Path() + "/foreign.db";
    sqlite3* db = nullptr;
    // A valid SQLite database with a table of its own: it has to be refused for what it holds, not
    // for being unreadable.
    ASSERT_EQ(sqlite3_open(foreign.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE skins(id INTEGER)", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);

    // Switch the connection away from the real file so its contents are all in it.
    ScopedEnv env("LINTARO_REGISTRY", folder.Path() + "/other.db");
    HKEY scratch = Create(HKEY_CURRENT_USER, "x");
    RegCloseKey(scratch);
    std::string realBytes = ReadFile(real);

    // Three kinds of bad file: plain text, a database of another program, and a registry cut off
    // after 100 bytes, which is just the SQLite file header.
    struct Case {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"text.db", "this is not a registry\n"},
        {"foreign.db", ReadFile(foreign)},
        {"header.db", realBytes.substr(0, 100)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string path = folder.Path() + "/damaged-" + c.name;
        std::ofstream(path, std::ios::binary) << c.bytes;
        // Each case uses a new path, so the store has to open the file afresh rather than go on
        // with an earlier connection.
        setenv("LINTARO_REGISTRY", path.c_str(), 1);
        HKEY key = nullptr;
        SetLastError(0);
        EXPECT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\New", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                                  nullptr),
                  ERROR_REGISTRY_CORRUPT);
        EXPECT_EQ(GetLastError(), kErrorRegistryCorrupt);
        EXPECT_EQ(ErrorText(GetLastError()), "The registry is corrupted.");
        // A lookup is refused like the create above and doesn't report the key as missing.
        EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Real", 0, KEY_READ, &key), ERROR_REGISTRY_CORRUPT);
        // Byte for byte the same after both calls, so neither an attempt to create the schema nor
        // a repair may touch the file.
        EXPECT_EQ(ReadFile(path), c.bytes);
    }
}

}  // namespace
