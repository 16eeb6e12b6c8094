// The navigation-sound pair on a registry file of each test's own.
#include <optional>
#include <string>

#include "foundation/WebBrowser.h"
#include "platform/registry/Registry.h"
#include "platform/registry/tests/RegistryFixture.h"

using namespace platform;

namespace {

const char* const kKey = "AppEvents\\Schemes\\Apps\\Explorer\\Navigating\\.Current";

class NavigationSoundTest : public testing_registry::RegistryTest {
protected:
    // Creates the key if needed, so a test that never calls Put runs without it. A failed ASSERT
    // returns from this helper only, not from the calling test.
    void Put(const char* name, const std::string& text) {
        HKEY key = nullptr;
        ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, kKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
                  ERROR_SUCCESS);
        // The size includes the terminating NUL, as registry strings are stored with it.
        ASSERT_EQ(RegSetValueExA(key, name, 0, REG_EXPAND_SZ, reinterpret_cast<const unsigned char*>(text.c_str()),
                                 static_cast<std::uint32_t>(text.size() + 1)),
                  ERROR_SUCCESS);
        RegCloseKey(key);
    }
    // The text and type of a value; nothing when it is missing.
    std::optional<std::pair<std::string, std::uint32_t>> Get(const char* name) {
        HKEY key = nullptr;
        // A missing key and a missing value give the same answer, so tests can't tell them apart
        // through Get.
        if (RegOpenKeyExA(HKEY_CURRENT_USER, kKey, 0, KEY_READ, &key) != ERROR_SUCCESS)
            return std::nullopt;
        char data[256] = {};
        // One byte is held back from the zeroed buffer, so the text is terminated even if the
        // stored value has no NUL. Texts used here must therefore fit in 255 bytes.
        std::uint32_t size = sizeof data - 1, type = 0;
        const bool found =
            RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<unsigned char*>(data), &size) == ERROR_SUCCESS;
        RegCloseKey(key);
        if (!found)
            return std::nullopt;
        return std::make_pair(std::string(data), type);
    }
    using Value = std::optional<std::pair<std::string, std::uint32_t>>;
    // The type is part of the comparison, so a silence or restore that brought back the right text
    // as REG_SZ would still fail.
    static Value Text(const std::string& text) { return std::make_pair(text, REG_EXPAND_SZ); }
};

// Silences are counted: two calls take the count to 2, the first restore lowers it to 1 and leaves
// the sound off, and the second reaches 0, puts the text back and deletes OriginalValue.
TEST_F(NavigationSoundTest, NestedSilencesRestoreTheSoundOnlyAtTheLastRestore) {
    Put("", "%SystemRoot%\\Media\\start.wav");
    EXPECT_TRUE(WebBrowser::SilenceNavigationSound());
    EXPECT_EQ(Get(""), Text(""));
    EXPECT_EQ(Get("OriginalValue"), Text("%SystemRoot%\\Media\\start.wav"));
    EXPECT_TRUE(WebBrowser::SilenceNavigationSound());
    EXPECT_TRUE(WebBrowser::RestoreNavigationSound());
    EXPECT_EQ(Get(""), Text("")) << "still silenced by the outer call";
    EXPECT_TRUE(WebBrowser::RestoreNavigationSound());
    EXPECT_EQ(Get(""), Text("%SystemRoot%\\Media\\start.wav"));
    EXPECT_EQ(Get("OriginalValue"), std::nullopt);
}

// The unmatched restore has to report false and must not push the count below zero, or the next
// silence would be out of step with its restore.
TEST_F(NavigationSoundTest, ARestoreWithoutASilenceChangesNothing) {
    Put("", "click.wav");
    EXPECT_FALSE(WebBrowser::RestoreNavigationSound());
    EXPECT_EQ(Get(""), Text("click.wav"));
    EXPECT_EQ(Get("OriginalValue"), std::nullopt);
    // The counter stayed at 0: one silence and one restore make a full cycle.
    EXPECT_TRUE(WebBrowser::SilenceNavigationSound());
    EXPECT_TRUE(WebBrowser::RestoreNavigationSound());
    EXPECT_EQ(Get(""), Text("click.wav"));
}

TEST_F(NavigationSoundTest, ASavedValueLeftBehindIsNeverOverwritten) {
    // A run that ended while silenced left the sound empty and the user's
    // value saved.
    Put("", "");
    Put("OriginalValue", "click.wav");
    // Saving the current sound here would replace click.wav with the silenced text and lose the
    // user's choice, so an existing OriginalValue has to win.
    EXPECT_TRUE(WebBrowser::SilenceNavigationSound());
    EXPECT_EQ(Get("OriginalValue"), Text("click.wav"));
    EXPECT_TRUE(WebBrowser::RestoreNavigationSound());
    EXPECT_EQ(Get(""), Text("click.wav"));
    EXPECT_EQ(Get("OriginalValue"), std::nullopt);
}

// No Put comes first, so the key is absent. Both calls have to fail without creating it, which the
// last check confirms by trying to open it.
TEST_F(NavigationSoundTest, WithoutTheKeyBothAnswerFalse) {
    EXPECT_FALSE(WebBrowser::SilenceNavigationSound());
    EXPECT_FALSE(WebBrowser::RestoreNavigationSound());
    HKEY key = nullptr;
    EXPECT_NE(RegOpenKeyExA(HKEY_CURRENT_USER, kKey, 0, KEY_READ, &key), ERROR_SUCCESS) << "nothing was created";
}

}  // namespace
