// The module's one entry point: the window system loads this library only
// when a program asks for the display.
#include <cstring>
#include <string>

#include "platform/win32/gtk/GtkBackend.h"

extern "C" __attribute__((visibility("default"))) platform::win32::Backend* LintaroDisplayBackend(
    platform::win32::DisplayHost* host, char* error, std::size_t errorSize) {
    static platform::win32::gtk::GtkBackend* opened = nullptr;
    if (opened != nullptr)
        return opened;
    auto* backend = new platform::win32::gtk::GtkBackend(*host);
    std::string why;
    if (!backend->Open(why)) {
        delete backend;
        if (error != nullptr && errorSize > 0) {
            std::strncpy(error, why.c_str(), errorSize - 1);
            error[errorSize - 1] = '\0';
        }
        return nullptr;
    }
    // Lives as long as the process: windows and queues keep using it.
    opened = backend;
    return opened;
}
