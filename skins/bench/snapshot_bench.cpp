// Measures the browser engine at work for skins: the browser's start, the
// first snapshot of a skin, the snapshots after it, and the command-line
// import of the starter gallery into a fresh skin database.
//
// usage: snapshot_bench STARTER_SKINS [ORVANEX] [--count=N]
// STARTER_SKINS holds schemes/ and graphics/ (build/bin/skins); with ORVANEX
// the import is timed too. The program's own folder must be a program folder
// (run-time scripts and stock images): the build puts it into one.
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "generator/base/Utils.h"
#include "platform/base/Folders.h"
#include "platform/process/Process.h"
#include "skins/BrowserSnapshotTaker.h"
#include "skins/SchemeDiskMapper.h"

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point since) {
    return std::chrono::duration<double>(Clock::now() - since).count();
}

int ImportStarterGallery(const std::string& orvanex, const std::string& starter) {
    char pattern[] = "/tmp/snapshot-bench-XXXXXX";
    if (!mkdtemp(pattern))
        return -1;
    const std::string root = pattern;
    for (const char* name : {"data", "config", "tmp"})
        std::filesystem::create_directories(root + "/" + name);
    setenv("XDG_DATA_HOME", (root + "/data").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (root + "/config").c_str(), 1);
    setenv("LINTARO_REGISTRY", (root + "/registry.db").c_str(), 1);
    platform::ChildProcess child;
    int code = -1;
    if (child.Start({orvanex, "--schemes=" + starter + "/schemes", "--graphics=" + starter + "/graphics",
                     "--import=starter.gal"})) {
        while (child.GetExitCode(code) && code == platform::kStillActive)
            usleep(20000);
    }
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
    return code;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s STARTER_SKINS [ORVANEX] [--count=N]\n", argv[0]);
        return 2;
    }
    const std::string starter = argv[1];
    std::string orvanex;
    int count = 10;
    for (int i = 2; i < argc; ++i) {
        if (std::strncmp(argv[i], "--count=", 8) == 0)
            count = std::atoi(argv[i] + 8);
        else
            orvanex = argv[i];
    }
    SetSchemesFolderOverride((starter + "/schemes").c_str());
    SetGraphicsFolderOverride((starter + "/graphics").c_str());
    SchemeDiskMapper mapper(starter + "/schemes", starter + "/graphics");
    try {
        auto start = Clock::now();
        BrowserSnapshotTaker taker(mapper);
        std::printf("browser start and page:          %6.3f s\n", Seconds(start));

        const Scheme glass = mapper.Load("hor_glass.qbs");
        start = Clock::now();
        taker.TakeSnapshot(glass);
        std::printf("first snapshot (hor_glass):      %6.3f s\n", Seconds(start));

        const char* names[] = {"default.qbs", "ocean.qbs", "forest.qbs", "hor_glass.qbs", "ver_glass.qbs"};
        double slowest = 0, total = 0;
        for (int i = 0; i < count; ++i) {
            const Scheme scheme = mapper.Load(names[i % 5]);
            start = Clock::now();
            taker.TakeSnapshot(scheme);
            const double took = Seconds(start);
            total += took;
            slowest = std::max(slowest, took);
        }
        std::printf("later snapshots (%d): mean       %6.3f s, slowest %.3f s\n", count, total / count, slowest);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "error: %s\n", e.what());
        return 1;
    }
    if (!orvanex.empty()) {
        const auto start = Clock::now();
        const int code = ImportStarterGallery(orvanex, starter);
        std::printf("Orvanex --import=starter.gal:    %6.3f s (exit code %d)\n", Seconds(start), code);
        if (code != 0)
            return 1;
    }
    return 0;
}
