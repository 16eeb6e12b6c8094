// How long an edit takes to reach the live preview: the editor as the program
// builds it (headless windows, real Chromium) shows a project on its
// Appearance tab; each round renames the first item as the item grid does
// (the caption, then the change signal) and times until the page holds the
// new caption and until the preview window has painted a frame of it.
//
// usage: preview_bench PROJECT.lzp [--runs N]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "document/Document.h"
#include "document/ElementTree.h"
#include "editor/AppGlobals.h"
#include "editor/MainWindow.h"
#include "editor/Preview.h"
#include "editor/Registry.h"
#include "editor/UserInterface.h"
#include "editor/tests/input_support.h"
#include "foundation/GdiPlusManager.h"
#include "platform/mfc/CWinApp.h"
#include "platform/win32/Paint.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

template <typename Done>
bool PumpUntil(Done done) {
    return inputsupport::PumpUntil(done, std::chrono::seconds(30));
}

// Asked at most every 10 ms, so that the asking does not slow the page down.
bool PageHolds(CMenuPreview& preview, const std::string& text) {
    static Clock::time_point asked;
    if (Clock::now() - asked < std::chrono::milliseconds(10)) return false;
    asked = Clock::now();
    try {
        return preview.Evaluate("document.body ? document.body.innerText : ''").find(text) != std::string::npos;
    } catch (const std::exception&) {
        return false;  // between two documents
    }
}

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: preview_bench PROJECT.lzp [--runs N]\n");
        return 2;
    }
    int runs = 20;
    if (argc >= 4 && std::string(argv[2]) == "--runs") runs = std::max(1, std::atoi(argv[3]));

    // A settings root of its own, so that nothing of the user's is read or written.
    char pattern[] = "/tmp/preview-bench-XXXXXX";
    const fs::path root = mkdtemp(pattern);
    for (const char* name : {"data", "config", "tmp"}) fs::create_directories(root / name);
    setenv("XDG_DATA_HOME", (root / "data").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (root / "config").c_str(), 1);
    setenv("TMPDIR", (root / "tmp").c_str(), 1);
    setenv("LINTARO_REGISTRY", (root / "registry.db").c_str(), 1);
    const fs::path project = root / "project.lzp";
    fs::copy_file(argv[1], project);

    int status = 0;
    {
        CWinApp app;
        app.m_pszAppName = "Orvanex";
        app.m_arguments = {project.string()};
        gfx::GdiPlusManager::Startup();
        InitCompatibilityLayer();
        Registry* registry = Registry::Instance();
        registry->Init();
        Menu::Document& document = *registry->document;
        MainWindow& main = registry->ui->GetMainWindow();
        CMenuPreview& preview = *main.GetMenuPreview();

        const CElementInfo* top = nullptr;
        ElementTree::GetElement(ElementTree::kRootId, document.GetProject().elements, top);
        const int first = top->children.GetHead();
        CString caption;
        ElementTree::GetElementText(first, document.GetProject().elements, caption);

        const auto started = Clock::now();
        main.SelectTab(MainWindow::Appearance);
        if (!PumpUntil([&] { return preview.FrameCount() > 0 && PageHolds(preview, static_cast<LPCSTR>(caption)); })) {
            std::fprintf(stderr, "the first preview did not show\n");
            status = 1;
        } else {
            std::printf("first preview (browser start included): %.0f ms\n", Ms(Clock::now() - started));
            std::vector<double> slots, inPage, painted;
            for (int run = 0; run < runs && status == 0; ++run) {
                const std::string text = "Bench caption " + std::to_string(run);
                const auto edited = Clock::now();
                ElementTree::SetElementText(true, first, text.c_str(), document.GetProject(),
                                            &document.GetCommandDispatch());
                document.modified = true;
                document.changed();
                slots.push_back(Ms(Clock::now() - edited));
                if (!PumpUntil([&] { return PageHolds(preview, text); })) {
                    status = 1;
                    break;
                }
                inPage.push_back(Ms(Clock::now() - edited));
                const unsigned frames = preview.FrameCount();
                if (!PumpUntil([&] { return preview.FrameCount() > frames; })) {
                    status = 1;
                    break;
                }
                UpdateWindow(preview.GetHostWindow());
                painted.push_back(Ms(Clock::now() - edited));
            }
            if (status == 0) {
                std::printf("edit -> change slots done (preview generated, navigation started): median %.0f ms\n",
                            Median(slots));
                std::printf("edit -> page holds the caption: median %.0f ms, max %.0f ms (%d runs)\n", Median(inPage),
                            *std::max_element(inPage.begin(), inPage.end()), runs);
                std::printf("edit -> preview painted:        median %.0f ms, max %.0f ms (goal: under 300 ms)\n",
                            Median(painted), *std::max_element(painted.begin(), painted.end()));
            } else {
                std::fprintf(stderr, "an edit did not reach the preview within 30 s\n");
            }
        }
        Registry::Destroy();
        gfx::GdiPlusManager::Shutdown();
    }
    std::error_code ignored;
    fs::remove_all(root, ignored);
    return status;
}
