// A small extension host for tests and trials: loads an extension library,
// hands it the host table, records the commands it registers, runs one of them
// and prints what came back.
//
//   golive_host [--result-file=FILE] LIBRARY COMMAND [ARGUMENT...]
//   golive_host LIBRARY Draw LEFT TOP RIGHT BOTTOM WIDTH HEIGHT PNG
//   golive_host LIBRARY Draw @null
//
// Arguments are read as text or as integers, whichever the command asks for;
// "@null" passes no text at all, "@file=PATH" the bytes of the file. Draw paints
// into a white WIDTH x HEIGHT surface and writes it as PNG; "Draw @null" passes
// no record at all.
//
// Output, one line each: "registered <name>" per registration, "JSAEntry
// returned <n>", "result: <text>" per result set (or the bytes into FILE),
// "error: <text>" per error reported, then "calls: <results> result(s),
// <errors> error(s)". Exit code 0, 1 when an error was reported, 2 on bad use.
#include "platform/golive/HostTable.h"
#include "platform/win32/gdi/DeviceContext.h"
#include "platform/win32/gdi/Gdi.h"

#include <cairo.h>
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

extern "C" int golive_host_table_is_c(void);

namespace {

struct Argument {
    bool null = false;
    std::string text;
};

struct Host {
    GoLiveHostTable table{};
    std::vector<std::string> registered;
    std::map<std::string, GoLiveCommandHandler> handlers;
    std::string resultFile;
    int results = 0;
    int errors = 0;
};

// The one host of this program.
Host* theHost = nullptr;
Host* TheHost(GoLiveHostTable*) { return theHost; }

extern "C" intptr_t GetIntArgument(GoLiveHostTable*, void* argument) {
    auto* arg = static_cast<Argument*>(argument);
    return arg->null ? 0 : static_cast<intptr_t>(std::strtoll(arg->text.c_str(), nullptr, 0));
}

extern "C" const char* GetStringArgument(GoLiveHostTable*, void* argument) {
    auto* arg = static_cast<Argument*>(argument);
    return arg->null ? nullptr : arg->text.c_str();
}

extern "C" void SetStringResult(GoLiveHostTable* table, const char* text, void*) {
    Host* host = TheHost(table);
    ++host->results;
    if (!host->resultFile.empty())
        std::ofstream(host->resultFile, std::ios::binary) << text;
    else
        std::cout << "result: " << text << "\n";
}

extern "C" intptr_t RegisterCommand(GoLiveHostTable* table, const char* name, GoLiveCommandHandler handler) {
    Host* host = TheHost(table);
    host->registered.push_back(name);
    host->handlers[name] = handler;
    std::cout << "registered " << name << "\n";
    // A distinct answer per registration shows which one JSAMain passes on.
    return 100 + static_cast<intptr_t>(host->registered.size());
}

extern "C" void ReportError(GoLiveHostTable* table, const char* text) {
    ++TheHost(table)->errors;
    std::cout << "error: " << text << "\n";
}

Argument ReadArgument(const std::string& text) {
    if (text == "@null") return {true, ""};
    if (text.rfind("@file=", 0) == 0) {
        std::ifstream in(text.substr(6), std::ios::binary);
        if (!in) throw std::runtime_error("cannot read " + text.substr(6));
        return {false, std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>())};
    }
    return {false, text};
}

int Usage() {
    std::cerr << "usage: golive_host [--result-file=FILE] LIBRARY COMMAND [ARGUMENT...]\n"
                 "       golive_host LIBRARY Draw LEFT TOP RIGHT BOTTOM WIDTH HEIGHT PNG\n"
                 "       golive_host LIBRARY Draw @null\n";
    return 2;
}

// Paints through the command into a white surface and writes it as PNG.
int Draw(GoLiveCommandHandler handler, const std::vector<std::string>& args) {
    if (args.size() == 1 && args[0] == "@null") {
        Argument none{true, ""};
        void* arguments[] = {&none};
        handler(nullptr, arguments, nullptr);
        return 0;
    }
    if (args.size() != 7) return Usage();
    const int width = std::atoi(args[4].c_str()), height = std::atoi(args[5].c_str());
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_destroy(cr);
    HDC hdc = platform::win32::gdi::CreateSurfaceDC(surface);
    GoLiveDrawRecord record{hdc, std::atoi(args[0].c_str()), std::atoi(args[1].c_str()), std::atoi(args[2].c_str()),
                            std::atoi(args[3].c_str())};
    Argument pointer{false, std::to_string(reinterpret_cast<intptr_t>(&record))};
    void* arguments[] = {&pointer};
    handler(nullptr, arguments, nullptr);
    DeleteDC(hdc);
    cairo_surface_flush(surface);
    bool written = cairo_surface_write_to_png(surface, args[6].c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    if (!written) std::cerr << "cannot write " << args[6] << "\n";
    return written ? 0 : 2;
}

}  // namespace

int main(int argc, char** argv) {
    Host host;
    theHost = &host;
    int next = 1;
    const std::string resultOption = "--result-file=";
    if (next < argc && std::string(argv[next]).rfind(resultOption, 0) == 0)
        host.resultFile = std::string(argv[next++]).substr(resultOption.size());
    if (argc - next < 2 || !golive_host_table_is_c()) return Usage();
    const std::string library = argv[next++], command = argv[next++];
    std::vector<std::string> args(argv + next, argv + argc);

    // Kept mapped after dlclose: the leak checker then still sees the library's
    // globals as roots, and its frames keep their names in any report.
    void* module = dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    if (!module) {
        std::cerr << dlerror() << "\n";
        return 2;
    }
    auto entry = reinterpret_cast<GoLiveJSAEntry>(dlsym(module, "JSAEntry"));
    auto exit = reinterpret_cast<GoLiveJSAExit>(dlsym(module, "JSAExit"));
    if (!entry || !exit || !dlsym(module, "JSAMain")) {
        std::cerr << library << " lacks an export of JSAEntry, JSAMain or JSAExit\n";
        return 2;
    }
    host.table.GetIntArgument = GetIntArgument;
    host.table.GetStringArgument = GetStringArgument;
    host.table.SetStringResult = SetStringResult;
    host.table.RegisterCommand = RegisterCommand;
    host.table.ReportError = ReportError;
    const intptr_t entered = entry(&host.table);
    std::cout << "JSAEntry returned " << entered << "\n";

    auto found = host.handlers.find(command);
    if (found == host.handlers.end()) {
        std::cerr << "no command " << command << " registered\n";
        return 2;
    }
    int status = 0;
    if (command == "Draw") {
        status = Draw(found->second, args);
    } else {
        std::vector<Argument> values;
        try {
            for (const std::string& arg : args) values.push_back(ReadArgument(arg));
        } catch (const std::exception& e) {
            std::cerr << e.what() << "\n";
            return 2;
        }
        std::vector<void*> handles;
        for (Argument& value : values) handles.push_back(&value);
        // A command may read more arguments than were given: those are null.
        Argument none{true, ""};
        while (handles.size() < 8) handles.push_back(&none);
        found->second(nullptr, handles.data(), nullptr);
        status = host.errors > 0 ? 1 : 0;
    }
    std::cout << "calls: " << host.results << " result(s), " << host.errors << " error(s)\n";
    exit();
    dlclose(module);
    return status;
}
