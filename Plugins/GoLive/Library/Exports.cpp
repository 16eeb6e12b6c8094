// The library's three exports and its six host commands.
#include "Plugins/GoLive/Library/Draw.h"
#include "Plugins/GoLive/Library/Markup.h"
#include "foundation/Filesystem.h"
#include "foundation/Plugin.h"
#include "platform/golive/HostTable.h"

#include <exception>
#include <string>

namespace {

using Velmora::Menu::Plugin;
using Utils::Filesystem::ToGenericPath;

const int kGoLive = 4;

// Kept from JSAEntry until the library is unloaded.
GoLiveHostTable* host = nullptr;

// A null pointer from the host becomes "", because a std::string must not be built from null.
std::string StringArgument(void** arguments, int index) {
    const char* text = host->GetStringArgument(host, arguments[index]);
    return text ? text : "";
}

// The host's integer can carry an address, as OnDraw shows; here it is cut down to an int.
int IntArgument(void** arguments, int index) {
    return static_cast<int>(host->GetIntArgument(host, arguments[index]));
}

void SetResult(const std::string& text, void* result) { host->SetStringResult(host, text.c_str(), result); }

// Runs a command's work; every failure goes to the host once, as its full text,
// and nothing leaves the handler.
template <class Work>
void RunCommand(Work&& work) noexcept {
    // Where a command has a result, setting it is the last step of its work, so a failure before
    // that reports an error and leaves the result unset.
    try {
        work();
    } catch (const std::exception& e) {
        host->ReportError(host, e.what());
    } catch (...) {
        host->ReportError(host, "an unknown error occurred");
    }
}

void OnNew(void*, void** arguments, void* result) {
    RunCommand([&] {
        const std::string site = ToGenericPath(StringArgument(arguments, 0));
        const std::string page = ToGenericPath(StringArgument(arguments, 1));
        // Each call builds its own Plugin, which looks up the editor again and throws before any
        // file is touched if none is registered.
        SetResult(Plugin(kGoLive).New(site, page), result);
    });
}

void OnEdit(void*, void** arguments, void* result) {
    RunCommand([&] {
        const std::string site = ToGenericPath(StringArgument(arguments, 0));
        const std::string page = ToGenericPath(StringArgument(arguments, 1));
        const std::string project = ToGenericPath(StringArgument(arguments, 2));
        const int objectNumber = IntArgument(arguments, 3);
        SetResult(Plugin(kGoLive).Edit(site, page, project, objectNumber), result);
    });
}

void OnDelete(void*, void** arguments, void*) {
    RunCommand([&] {
        const std::string site = ToGenericPath(StringArgument(arguments, 0));
        const int objectNumber = IntArgument(arguments, 1);
        // Delete starts no editor, but building the Plugin still needs a registered one.
        Plugin(kGoLive).Delete(site, objectNumber);
    });
}

void OnWrap(void*, void** arguments, void* result) {
    RunCommand([&] { SetResult(Velmora::Menu::Wrap(StringArgument(arguments, 0)), result); });
}

void OnUnwrap(void*, void** arguments, void*) {
    RunCommand([&] { Velmora::Menu::Unwrap(ToGenericPath(StringArgument(arguments, 0))); });
}

// The placeholder reports nothing: a failure only leaves it unpainted.
void OnDraw(void*, void** arguments, void*) {
    try {
        // The integer argument is the record's address; 0 means there is nothing to draw.
        auto* record = reinterpret_cast<const GoLiveDrawRecord*>(host->GetIntArgument(host, arguments[0]));
        if (record) Velmora::Menu::DrawPlaceholder(*record);
    } catch (...) {
    }
}

}  // namespace

extern "C" {

intptr_t JSAMain(void);

intptr_t JSAEntry(GoLiveHostTable* table) {
    // Must be set before JSAMain runs: the registrations and all handlers reach the host through
    // this pointer.
    host = table;
    return JSAMain();
}

intptr_t JSAMain(void) {
    // Without a table from JSAEntry there is nothing to register with, so the answer is 0.
    if (!host) return 0;
    host->RegisterCommand(host, "New", OnNew);
    host->RegisterCommand(host, "Edit", OnEdit);
    host->RegisterCommand(host, "Delete", OnDelete);
    host->RegisterCommand(host, "Wrap", OnWrap);
    host->RegisterCommand(host, "Unwrap", OnUnwrap);
    // The value of the last registration is passed on as the result of JSAMain and JSAEntry.
    return host->RegisterCommand(host, "Draw", OnDraw);
}

void JSAExit(void) {}

}  // extern "C"
