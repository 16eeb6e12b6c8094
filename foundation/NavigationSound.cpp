#include <mutex>
#include <string>

#include "foundation/WebBrowser.h"
#include "platform/registry/Registry.h"

using namespace platform;

namespace {

const char* const kSoundKey = "AppEvents\\Schemes\\Apps\\Explorer\\Navigating\\.Current";
const char* const kOriginal = "OriginalValue";

// The counter is shared by every thread that navigates (the preview and the
// snapshot takers of import workers); the registry work runs under it.
std::mutex soundMutex;
int soundCount = 0;

class SoundKey {
public:
    SoundKey() { open_ = RegOpenKeyExA(HKEY_CURRENT_USER, kSoundKey, 0, KEY_ALL_ACCESS, &key_) == ERROR_SUCCESS; }
    ~SoundKey() {
        if (open_)
            RegCloseKey(key_);
    }
    SoundKey(const SoundKey&) = delete;
    SoundKey& operator=(const SoundKey&) = delete;

    bool IsOpen() const { return open_; }
    bool Has(const char* name) const {
        return RegQueryValueExA(key_, name, nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
    }
    // The value's bytes as stored.
    bool Read(const char* name, std::string& data) const {
        std::uint32_t size = 0;
        if (RegQueryValueExA(key_, name, nullptr, nullptr, nullptr, &size) != ERROR_SUCCESS)
            return false;
        data.assign(size, '\0');
        return RegQueryValueExA(key_, name, nullptr, nullptr, reinterpret_cast<unsigned char*>(&data[0]),
                                &size) == ERROR_SUCCESS;
    }
    bool Write(const char* name, const std::string& data) {
        return RegSetValueExA(key_, name, 0, REG_EXPAND_SZ, reinterpret_cast<const unsigned char*>(data.data()),
                              static_cast<std::uint32_t>(data.size())) == ERROR_SUCCESS;
    }
    bool Delete(const char* name) { return RegDeleteValueA(key_, name) == ERROR_SUCCESS; }

private:
    HKEY key_ = nullptr;
    bool open_ = false;
};

}  // namespace

bool WebBrowser::SilenceNavigationSound() {
    std::lock_guard<std::mutex> lock(soundMutex);
    if (++soundCount != 1)
        return true;
    SoundKey key;
    if (!key.IsOpen())
        return false;
    // A saved value that is there already is the user's own setting, left by
    // a run that never restored it or kept by another process that silences
    // now; the current, empty value must not take its place.
    if (!key.Has(kOriginal)) {
        std::string original;
        if (!key.Read("", original) || !key.Write(kOriginal, original))
            return false;
    }
    return key.Write("", std::string());
}

bool WebBrowser::RestoreNavigationSound() {
    std::lock_guard<std::mutex> lock(soundMutex);
    if (soundCount > 0)
        --soundCount;
    if (soundCount != 0)
        return true;
    SoundKey key;
    std::string original;
    return key.IsOpen() && key.Read(kOriginal, original) && key.Write("", original) && key.Delete(kOriginal);
}
