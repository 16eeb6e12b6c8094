#pragma once
// A skin repository in a temporary folder seeded with the shipped lists,
// scheme folders with scheme files written by the program's own writer, and
// snapshot takers that draw a small picture instead of rendering a page.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "foundation/Image.h"
#include "skins/SchemeDiskMapper.h"
#include "skins/SchemeSnapshotTaker.h"
#include "skins/SkinRepository.h"
#include "skins/tests/db_fixture.h"
#include "skins/tests/records_fixture.h"

namespace adapterfixture {

namespace fs = std::filesystem;

constexpr int kSnapshotWidth = 8;
constexpr int kSnapshotHeight = 6;

// Counts what the installed takers did; a scheme file named in failOn makes
// the taker throw, an exception of its own or, with failOddly, a plain int.
struct SnapshotLog {
    int takersMade = 0;
    std::vector<std::string> taken;
    std::set<std::string> failOn;
    bool failOddly = false;
};

class TestTaker : public SchemeSnapshotTaker {
public:
    explicit TestTaker(SnapshotLog* log) : log_(log) {}
    gfx::Image TakeSnapshot(const Scheme& scheme) override {
        if (log_->failOn.count(scheme.qbs.name) && log_->failOddly)
            throw 42;
        if (log_->failOn.count(scheme.qbs.name))
            throw Exception("unable to apply scheme \"" + scheme.qbs.name + "\"");
        log_->taken.push_back(scheme.qbs.name);
        return gfx::Image(kSnapshotWidth, kSnapshotHeight, gfx::PixelFormat32bppARGB);
    }

private:
    SnapshotLog* log_;
};

// Installs the test takers for the lifetime of the object.
class TestSnapshots {
public:
    TestSnapshots() {
        previous_ = SchemeSnapshotTaker::SetFactory([this](SchemeDiskMapper&) {
            ++log.takersMade;
            return std::unique_ptr<SchemeSnapshotTaker>(new TestTaker(&log));
        });
    }
    ~TestSnapshots() { SchemeSnapshotTaker::SetFactory(previous_); }
    TestSnapshots(const TestSnapshots&) = delete;
    TestSnapshots& operator=(const TestSnapshots&) = delete;

    SnapshotLog log;

private:
    SchemeSnapshotTaker::Factory previous_;
};

// The test programs are not in the program folder, so the seed lists are
// found in the current folder: the shipped ones in the source tree.
class SeededFolder {
public:
    SeededFolder() : old_(fs::current_path()) {
        const char* source = std::getenv("LINTARO_SOURCE_DIR");
        fs::current_path(fs::path(source ? source : ".") / "data" / "seed");
    }
    ~SeededFolder() {
        std::error_code ignored;
        fs::current_path(old_, ignored);
    }

private:
    fs::path old_;
};

// Everything a test of the adapter, importer or applier stands on. No
// browser starts: the shipped snapshot taker fails as it does where there is
// none.
struct Skins {
    testsupport::ScopedEnv noBrowser{"LINTARO_CHROMIUM", "/nonexistent/chromium"};
    testsupport::TempFolder root{"skadapt"};
    std::string schemes = (root / "schemes").string();
    std::string graphics = (root / "graphics").string();
    SeededFolder seeded;
    SkinRepository repository{(root / "db" / "skins").string()};
    SchemeDiskMapper mapper{schemes, graphics};

    // A simple drop-down scheme file; fading time marks its contents.
    void WriteSimple(const std::string& fileName, int fadingTime, int orientation = 0) const {
        Write(fileName, Settings(orientation, fadingTime));
    }

    // A bitmap scheme file "<skin>.qbs" with its "<skin>.qbb" naming two images.
    void WriteBitmap(const std::string& skin, int orientation, int fadingTime) const {
        CMenuSettings g = Settings(orientation, fadingTime);
        g.BitmapSchemeFlag() = 1;
        g.SkinName() = skin;
        Write(skin + ".qbs", g);
        recordsfixture::Write(fs::path(schemes) / (skin + ".qbb"),
                              "[BitmapPaths]\nTop=" + skin + "_top.gif\nBack=" + skin + "_back.png\n");
        recordsfixture::Write(fs::path(graphics) / (skin + "_top.gif"), "GIF89a" + skin);
        recordsfixture::Write(fs::path(graphics) / (skin + "_back.png"), std::string("\x89PNG\0", 5) + skin);
    }

private:
    // A drop-down menu in a version 2 scheme file.
    static CMenuSettings Settings(int orientation, int fadingTime) {
        CMenuSettings g;
        g.Int(1720) = 2;
        g.MenuKind() = 0;
        g.Orientation() = orientation;
        g.FadingTime() = fadingTime;
        return g;
    }

    void Write(const std::string& fileName, const CMenuSettings& g) const {
        const std::string path = (fs::path(schemes) / fileName).string();
        if (!CMenuProject::WriteSchemeFile(true, g, CProjectSettings(), path))
            throw std::runtime_error("cannot write " + path);
    }
};

using skindb_test::ErrorOf;

}  // namespace adapterfixture
