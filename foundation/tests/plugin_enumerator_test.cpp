/*
 * Fills a registry file with plugin entries, lets PluginEnumerator read them, and compares the
 * resulting list, or the error it throws, with a table of cases. Each case points LINTARO_REGISTRY
 * at a file of its own before registering anything, so entries don't carry over from one case to
 * the next. The programs the entries point at are real files in a temporary folder, because an
 * entry whose path doesn't exist is left out of the list.
 */
#include "foundation/PluginEnumerator.h"

#include "platform/registry/Registry.h"
#include "platform/registry/tests/RegistryFixture.h"

#include <fstream>

using namespace platform;
using testing_registry::ScopedEnv;
using testing_registry::TempFolder;
using Velmora::Menu::Plugin;
using Velmora::Menu::PluginEnumerator;

namespace {

// What a registered entry's value points at.
enum class Program { First, Second, Missing, Folder, Expandable, Number };

// One value to write: host becomes the last part of the key path, and program decides both the
// data and its registry type.
struct Entry {
    HKEY root;
    const char* host;
    const char* valueName;
    Program program;
};

// One plugin expected in the list. The name is the enumerator's own spelling, which can differ
// from the registered one: "golive" comes back as "GoLive".
struct Found {
    int kind;
    const char* name;
    Program program;
};

// A null error means the list must match found, in order; otherwise an exception with exactly this
// text is expected.
struct Case {
    const char* what;
    std::vector<Entry> entries;
    std::vector<Found> found;
    const char* error;  // instead of `found`
};

class PluginEnumeratorTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Each stream is a temporary that closes at the end of its statement, so the file exists
        // before any case runs.
        std::ofstream(first_) << "#!/bin/sh\n";
        std::ofstream(second_) << "#!/bin/sh\n";
    }

    // Gives the path the enumerator should report, which is also the data Register writes for the
    // plain string entries. Expandable gives the path after expansion, the same file as First.
    // Number has no path, and its case expects an error instead of a list.
    std::string Location(Program program) const {
        switch (program) {
        case Program::First: return first_;
        case Program::Second: return second_;
        case Program::Missing: return folder_.Path() + "/gone/Orvanex";
        case Program::Folder: return folder_.Path();
        case Program::Expandable: return folder_.Path() + "/Orvanex";
        case Program::Number: break;
        }
        return std::string();
    }

    void Register(const Entry& entry) {
        std::string path = std::string("Software\\Velmora\\Lintaro\\Plugin\\") + entry.host;
        HKEY key = nullptr;
        ASSERT_EQ(RegCreateKeyExA(entry.root, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
                  ERROR_SUCCESS);
        std::uint32_t type = REG_SZ;
        // The added NUL is counted by data.size(), so the stored size includes the terminator.
        std::string data = Location(entry.program) + '\0';
        if (entry.program == Program::Number) {
            type = REG_DWORD;
            // The explicit length is needed because the literal contains NUL bytes; without it the
            // string would stop at the first one and hold fewer than the 4 bytes of a REG_DWORD.
            data = std::string("\x01\x00\x00\x00", 4);
        } else if (entry.program == Program::Expandable) {
            type = REG_EXPAND_SZ;
            // Stored unexpanded; the variable is set by programs_, so the enumerator has to expand
            // it before it can find the file.
            data = std::string("%LINTARO_TEST_PROGRAMS%/Orvanex") + '\0';
        }
        EXPECT_EQ(RegSetValueExA(key, entry.valueName, 0, type, reinterpret_cast<const unsigned char*>(data.data()),
                                 static_cast<std::uint32_t>(data.size())),
                  ERROR_SUCCESS);
        RegCloseKey(key);
    }

    // Must stay the first member: the ones below build their values from folder_.Path(), and
    // members are initialised in order of declaration.
    TempFolder folder_;
    std::string first_ = folder_.Path() + "/Orvanex";
    std::string second_ = folder_.Path() + "/Orvanex-2";
    ScopedEnv programs_{"LINTARO_TEST_PROGRAMS", folder_.Path()};
};

TEST_F(PluginEnumeratorTest, HostLists) {
    const HKEY user = HKEY_CURRENT_USER, machine = HKEY_LOCAL_MACHINE;
    // The user root is read through ProgramPath and the machine root through Location. The case
    // that swaps them finds nothing, even though its program exists.
    const char* const path = "ProgramPath";
    const char* const location = "Location";
    // User entries come before machine entries, and within a root the registered names sort by
    // byte, so "dreamweaver" follows "GoLive" because lower-case letters have higher codes. The
    // program is checked before the host name: "Word" with a missing program is skipped, while
    // "Word" with an existing one throws.
    const Case cases[] = {
        {"nothing registered", {}, {}, nullptr},
        {"lower-case host name", {{user, "golive", path, Program::First}}, {{4, "GoLive", Program::First}}, nullptr},
        {"both roots, the user's first",
         {{machine, "GoLive", location, Program::Second}, {user, "GoLive", path, Program::First}},
         {{4, "GoLive", Program::First}, {4, "GoLive", Program::Second}},
         nullptr},
        {"byte order of the names",
         {{machine, "dreamweaver", location, Program::First},
          {machine, "GoLive", location, Program::First},
          {machine, "FrontPage", location, Program::Second},
          {machine, "Expression Web", location, Program::First}},
         {{2, "Expression Web", Program::First},
          {3, "FrontPage", Program::Second},
          {4, "GoLive", Program::First},
          {1, "Dreamweaver", Program::First}},
         nullptr},
        {"unknown host with a program", {{user, "Word", path, Program::First}}, {},
         "PluginHost: unable to find host type for name \"Word\""},
        {"unknown host without a program",
         {{user, "Word", path, Program::Missing}, {user, "GoLive", path, Program::First}},
         {{4, "GoLive", Program::First}},
         nullptr},
        {"each root has its own value name",
         {{user, "GoLive", location, Program::First}, {machine, "FrontPage", path, Program::First}}, {}, nullptr},
        {"missing program left out",
         {{user, "GoLive", path, Program::Missing}, {user, "FrontPage", path, Program::First}},
         {{3, "FrontPage", Program::First}},
         nullptr},
        {"a folder exists too", {{machine, "None", location, Program::Folder}}, {{0, "None", Program::Folder}},
         nullptr},
        {"expandable path", {{user, "GoLive", path, Program::Expandable}},
         {{4, "GoLive", Program::Expandable}}, nullptr},
        {"value that is no text", {{user, "GoLive", path, Program::Number}}, {},
         "Registry: unable to convert from REG_DWORD to REG_SZ data type"},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Has to be in place before Register runs, and lasts for one pass of the loop. The index
        // gives each case its own file, starting with case-0.db.
        ScopedEnv registry("LINTARO_REGISTRY", folder_.Path() + "/case-" + std::to_string(index++) + ".db");
        for (const Entry& entry : c.entries) Register(entry);
        try {
            PluginEnumerator plugins;
            // Reached only if construction didn't throw. A failed ASSERT in this loop returns from
            // the whole test, so the later cases don't run.
            ASSERT_EQ(c.error, nullptr) << "no error";
            std::vector<Plugin> list(plugins.begin(), plugins.end());
            // Guards the loop below, which indexes c.found by positions in list.
            ASSERT_EQ(list.size(), c.found.size());
            for (size_t i = 0; i < list.size(); ++i) {
                EXPECT_EQ(list[i].GetHostType(), c.found[i].kind);
                EXPECT_EQ(list[i].GetHostName(), c.found[i].name);
                EXPECT_EQ(list[i].GetLocation(), Location(c.found[i].program));
            }
        } catch (const std::exception& e) {
            // If the case expected a list, this stops with the text of the unexpected exception,
            // and it keeps the null pointer out of the comparison below.
            ASSERT_NE(c.error, nullptr) << e.what();
            EXPECT_EQ(std::string(e.what()), c.error);
        }
    }
}

}  // namespace
