/*
 * Writes keys and values with the registry API calls and reads them back through Utils::Registry,
 * comparing names, order, data and error texts. Put does the writing and takes paths with
 * backslashes; the Registry side is given the same paths with forward slashes and returns them
 * that way. Registry::Key and Registry::Value objects can be made for entries that do not exist:
 * Exists and the listings then answer false or empty, while reading throws.
 */
#include "foundation/Registry.h"

#include "platform/registry/tests/RegistryFixture.h"

#include <cstring>
#include <functional>
#include <optional>

using namespace platform;
using testing_registry::RegistryTest;
using testing_registry::ScopedEnv;
using Utils::Registry;

namespace {

// Creates the key if needed, then stores one value. A null name makes the key alone, while ""
// writes the key's default value. The bytes are stored exactly as given, so a string has a
// terminating zero only if the caller puts one in.
void Put(HKEY root, const std::string& path, const char* name, std::uint32_t type, const std::string& bytes) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExA(root, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    if (name) {
        EXPECT_EQ(RegSetValueExA(key, name, 0, type, reinterpret_cast<const unsigned char*>(bytes.data()),
                                 static_cast<std::uint32_t>(bytes.size())),
                  ERROR_SUCCESS);
    }
    RegCloseKey(key);
}

// Turns a thrown message into a return value. "(no error)" differs from the expected texts, so a
// call that wrongly succeeds fails the comparison.
std::string ErrorOf(const std::function<void()>& call) {
    try {
        call();
    } catch (const Registry::Exception& e) {
        return e.what();
    }
    return "(no error)";
}

HKEY RootId(std::uintptr_t value) { return reinterpret_cast<HKEY>(value); }

TEST(RegistryNamesTest, RootsAndTypes) {
    // The second column is the name or, for ids without one, the whole error text. 0x80000004 lies
    // between accepted ids, so the roots cannot be checked as one range.
    const std::pair<std::uintptr_t, const char*> roots[] = {
        {0x80000000, "HKEY_CLASSES_ROOT"},   {0x80000001, "HKEY_CURRENT_USER"},
        {0x80000002, "HKEY_LOCAL_MACHINE"},  {0x80000003, "HKEY_USERS"},
        {0x80000005, "HKEY_CURRENT_CONFIG"}, {0x80000004, "Registry: unknown root key id 0x80000004"},
        {0x80000006, "Registry: unknown root key id 0x80000006"},
    };
    for (const auto& [root, name] : roots) {
        std::string answer;
        try {
            answer = Registry::GetRootName(RootId(root));
        } catch (const Registry::Exception& e) {
            answer = e.what();
        }
        EXPECT_EQ(answer, name);
    }
    // Accepted types have a gap too: 6 lies between 5 and 7. 11 is REG_QWORD, which can be read as
    // data but has no name here.
    const std::pair<std::uint32_t, const char*> types[] = {
        {1, "REG_SZ"},     {2, "REG_EXPAND_SZ"},  {3, "REG_BINARY"},
        {4, "REG_DWORD"},  {5, "REG_DWORD_BIG_ENDIAN"}, {7, "REG_MULTI_SZ"},
        {0, "Registry: unknown type name 0"},    {6, "Registry: unknown type name 6"},
        {8, "Registry: unknown type name 8"},    {11, "Registry: unknown type name 11"},
    };
    for (const auto& [type, name] : types) {
        std::string answer;
        try {
            answer = Registry::GetTypeName(type);
        } catch (const Registry::Exception& e) {
            answer = e.what();
        }
        EXPECT_EQ(answer, name);
    }
}

TEST_F(RegistryTest, SubkeysComeInByteOrderOfTheirNames) {
    // The keys are made in an order that differs from the expected one. Byte order puts upper case
    // first: F (0x46), G (0x47), then d (0x64), where an order ignoring case would start with
    // dreamweaver.
    for (const char* name : {"GoLive", "FrontPage", "dreamweaver"})
        Put(HKEY_CURRENT_USER, std::string("Software\\Hosts\\") + name, nullptr, 0, "");
    // A key two levels down must not appear in the listing of Hosts.
    Put(HKEY_CURRENT_USER, "Software\\Hosts\\GoLive\\Deeper", nullptr, 0, "");

    Registry::Key hosts(HKEY_CURRENT_USER, "Software/Hosts");
    EXPECT_TRUE(hosts.Exists());
    EXPECT_EQ(hosts.GetName(), "Hosts");
    std::vector<std::string> paths, names;
    for (const Registry::Key& key : hosts.GetSubkeys()) {
        EXPECT_EQ(key.GetRoot(), HKEY_CURRENT_USER);
        paths.push_back(key.GetPath());
        names.push_back(key.GetName());
    }
    EXPECT_EQ(paths, (std::vector<std::string>{"Software/Hosts/FrontPage", "Software/Hosts/GoLive",
                                               "Software/Hosts/dreamweaver"}));
    EXPECT_EQ(names, (std::vector<std::string>{"FrontPage", "GoLive", "dreamweaver"}));
    EXPECT_TRUE(hosts.GetSubkey("golive").GetSubkey("DEEPER").Exists());

    Registry::Key missing(HKEY_CURRENT_USER, "Software/Nope");
    EXPECT_FALSE(missing.Exists());
    EXPECT_TRUE(missing.GetSubkeys().empty());
    // The same path under another root is another key.
    EXPECT_FALSE(Registry::Key(HKEY_LOCAL_MACHINE, "Software/Hosts").Exists());
}

TEST_F(RegistryTest, ValueNamesComeInByteOrder) {
    const std::string modules = "Software\\Adobe\\Adobe GoLive\\6.0\\Modules";
    // Slashes in a value name are part of the name and do not separate keys. The empty name is the
    // default value and sorts first.
    for (const char* name : {"/opt/GoLive/Modules/Site.module", "/opt/GoLive/Modules/Layout.module", "", "zeta"})
        Put(HKEY_CURRENT_USER, modules, name, REG_SZ, std::string("x\0", 2));
    std::vector<std::string> names;
    for (const Registry::Value& value : Registry::Key(HKEY_CURRENT_USER, "Software/Adobe/Adobe GoLive/6.0/Modules")
                                            .GetValues()) {
        EXPECT_EQ(value.GetKey().GetPath(), "Software/Adobe/Adobe GoLive/6.0/Modules");
        names.push_back(value.GetName());
    }
    EXPECT_EQ(names, (std::vector<std::string>{"", "/opt/GoLive/Modules/Layout.module",
                                               "/opt/GoLive/Modules/Site.module", "zeta"}));
    EXPECT_TRUE(Registry::Key(HKEY_CURRENT_USER, "Software/Adobe/Nope").GetValues().empty());
}

TEST_F(RegistryTest, ValuesReadAsDataAndText) {
    ScopedEnv home("LINTARO_TEST_PROGRAMS", "/opt/velmora");
    std::uint32_t dword = 0x12345678;
    std::uint64_t qword = 0x1122334455667788ULL;
    // What is stored and what is read can differ. Text types lose one terminating zero if they
    // have one: the 6 bytes of "hello" read as 5, and so do the 6 bytes of the multi-string.
    // REG_EXPAND_SZ comes back expanded and as REG_SZ, with an unknown variable left as written.
    // The strings of 255 to 1000 characters, only the one of 300 with a terminator, must come back
    // whole; the long expansion shrinks from 423 to 412 characters.
    struct Case {
        const char* name;
        std::uint32_t type;
        std::string stored;
        std::uint32_t readType;
        std::string bytes;
        std::string text;  // or the error
    } cases[] = {
        {"sz", REG_SZ, std::string("hello", 6), REG_SZ, "hello", "hello"},
        {"", REG_SZ, std::string("default", 8), REG_SZ, "default", "default"},
        {"empty", REG_SZ, "", REG_SZ, "", ""},
        {"255", REG_SZ, std::string(255, 'a'), REG_SZ, std::string(255, 'a'), std::string(255, 'a')},
        {"256", REG_SZ, std::string(256, 'b'), REG_SZ, std::string(256, 'b'), std::string(256, 'b')},
        {"300", REG_SZ, std::string(300, 'c') + '\0', REG_SZ, std::string(300, 'c'), std::string(300, 'c')},
        {"1000", REG_SZ, std::string(1000, 'd'), REG_SZ, std::string(1000, 'd'), std::string(1000, 'd')},
        {"expand", REG_EXPAND_SZ, std::string("%LINTARO_TEST_PROGRAMS%/bin/Orvanex\0", 36), REG_SZ,
         "/opt/velmora/bin/Orvanex", "/opt/velmora/bin/Orvanex"},
        {"expand long", REG_EXPAND_SZ, "%LINTARO_TEST_PROGRAMS%" + std::string(400, 'e'), REG_SZ,
         "/opt/velmora" + std::string(400, 'e'), "/opt/velmora" + std::string(400, 'e')},
        {"expand unknown", REG_EXPAND_SZ, std::string("%LINTARO_TEST_UNSET%y\0", 22), REG_SZ,
         "%LINTARO_TEST_UNSET%y", "%LINTARO_TEST_UNSET%y"},
        {"multi", REG_MULTI_SZ, std::string("a\0bc\0\0", 6), REG_MULTI_SZ, std::string("a\0bc\0", 5),
         std::string("a\0bc\0", 5)},
        {"dword", REG_DWORD, std::string(reinterpret_cast<const char*>(&dword), 4), REG_DWORD,
         std::string(reinterpret_cast<const char*>(&dword), 4),
         "Registry: unable to convert from REG_DWORD to REG_SZ data type"},
        {"binary", REG_BINARY, std::string("\x01\x00\x02", 3), REG_BINARY, std::string("\x01\x00\x02", 3),
         "Registry: unable to convert from REG_BINARY to REG_SZ data type"},
        {"qword", REG_QWORD, std::string(reinterpret_cast<const char*>(&qword), 8), REG_QWORD,
         std::string(reinterpret_cast<const char*>(&qword), 8), "Registry: unknown type name 11"},
    };
    // The values are all stored before the first is read, so each lookup has to pick its own among
    // neighbours.
    for (const Case& c : cases) Put(HKEY_LOCAL_MACHINE, "Software\\Values", c.name, c.type, c.stored);

    Registry::Key key(HKEY_LOCAL_MACHINE, "Software/Values");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Registry::Value value = key.GetValue(c.name);
        EXPECT_EQ(value.GetName(), c.name);
        EXPECT_TRUE(value.Exists());
        Registry::Data data = value.Get();
        EXPECT_EQ(data.type, c.readType);
        EXPECT_EQ(data.bytes, c.bytes);
        // Ends up as the string or as the error. For the qword the error is the one GetTypeName
        // gives for type 11, not the conversion message.
        std::string text;
        try {
            text = value.GetString();
        } catch (const Registry::Exception& e) {
            text = e.what();
        }
        EXPECT_EQ(text, c.text);
    }
}

TEST_F(RegistryTest, MissingValuesFailToRead) {
    Put(HKEY_CURRENT_USER, "Software\\Here", "there", REG_SZ, std::string("x", 2));
    // Three ways to be missing: no key, no such value in an existing key, and a default value that
    // was not set. Making the Value objects here throws nothing; only reading them does.
    struct Case {
        Registry::Value value;
        std::string error;
    } cases[] = {
        {Registry::Key(HKEY_CURRENT_USER, "Software/Nope").GetValue("v"),
         "Registry: unable to get value \"v\" of \"HKEY_CURRENT_USER\\Software/Nope\". No such file or directory"},
        {Registry::Key(HKEY_CURRENT_USER, "Software/Here").GetValue("gone"),
         "Registry: unable to get value \"gone\" of \"HKEY_CURRENT_USER\\Software/Here\". No such file or directory"},
        {Registry::Key(HKEY_CURRENT_USER, "Software/Here").GetValue(""),
         "Registry: unable to get value \"\" of \"HKEY_CURRENT_USER\\Software/Here\". No such file or directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        EXPECT_FALSE(c.value.Exists());
        EXPECT_EQ(ErrorOf([&] { c.value.Get(); }), c.error);
        EXPECT_EQ(ErrorOf([&] { c.value.GetString(); }), c.error);
    }
    // Value names are matched without regard to case.
    EXPECT_TRUE(Registry::Key(HKEY_CURRENT_USER, "Software/Here").GetValue("THERE").Exists());
}

}  // namespace
