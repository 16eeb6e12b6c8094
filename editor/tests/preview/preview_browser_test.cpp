// The live preview in real Chromium, in the editor as the program builds it
// on the headless window layer: the Appearance tab shows the generated menu
// painted into the preview window, an edit of a caption reaches the page and
// its picture, the mouse over a top-level item opens its pop-up in the page,
// following a link enables Back and going back enables Forward, the wheel
// scrolls and keys type into the page, and a hidden preview is left alone.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

#include "document/Document.h"
#include "document/ElementTree.h"
#include "editor/MainWindow.h"
#include "editor/Preview.h"
#include "editor/UserInterface.h"
#include "editor/tests/input_support.h"
#include "editor/tests/registry_fixture.h"
#include "platform/browser/ChromiumProcess.h"
#include "platform/win32/Input.h"
#include "platform/win32/Window.h"
#include "platform/win32/WindowImage.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// The browser as the run found it, before the fixture hides it from the skin snapshots.
const std::string kChromium = platform::browser::ChromiumProcess::ExecutablePath();

class PreviewTest : public RegistryFixture {
protected:
    testsupport::ScopedEnv browser{"LINTARO_CHROMIUM", kChromium};

    PreviewTest() : RegistryFixture(500) {
        StartEngine({});
        Registry::Destroy();
        RECT work{0, 0, 1280, 1000};
        SystemParametersInfo(SPI_SETWORKAREA, 0, &work, 0);
        app.m_arguments = {};
        EXPECT_TRUE(Registry::Instance()->Init());
        inputsupport::Pump();
    }

    MainWindow& Main() { return Registry::Instance()->ui->GetMainWindow(); }
    CMenuPreview& Preview() { return *Main().GetMenuPreview(); }
    Menu::Document& Document() { return *Registry::Instance()->document; }

    bool PumpUntil(const std::function<bool()>& done) { return inputsupport::PumpUntil(done); }
    // The page's answer once it holds `text`; what it holds otherwise.
    std::string WaitForPage(const std::string& expression, const std::string& text) {
        std::string value;
        PumpUntil([&] {
            try {
                value = Preview().Evaluate(expression);
            } catch (const std::exception& e) {
                value = e.what();
            }
            return value.find(text) != std::string::npos;
        });
        return value;
    }
    // A frame that came after `count` and the window painted from it.
    bool WaitForFrameAfter(unsigned count) {
        if (!PumpUntil([&] { return Preview().FrameCount() > count; })) return false;
        UpdateWindow(Preview().GetHostWindow());
        return true;
    }
    std::string Png(const std::string& name) {
        const fs::path folder = fs::path(LINTARO_PREVIEW_PNG_DIR);
        fs::create_directories(folder);
        return (folder / name).string();
    }
    // The number of window pixels inside the rectangle that differ between two pictures.
    static int Changed(const gfx::Image& before, const gfx::Image& after, const RECT& box) {
        int changed = 0;
        for (int y = box.top; y < box.bottom; ++y)
            for (int x = box.left; x < box.right; ++x)
                if (before.GetPixel(x, y) != after.GetPixel(x, y)) ++changed;
        return changed;
    }
    // The number of pixels inside the rectangle that are not white.
    static int Inked(const gfx::Image& image, const RECT& box) {
        int inked = 0;
        for (int y = box.top; y < box.bottom; ++y)
            for (int x = box.left; x < box.right; ++x)
                if ((image.GetPixel(x, y) & 0xFFFFFF) != 0xFFFFFF) ++inked;
        return inked;
    }
    gfx::Image Picture() {
        const std::string path = Png("preview-scratch.png");
        EXPECT_TRUE(platform::win32::WriteWindowPng(Preview().GetHostWindow(), path));
        gfx::Image image(1, 1, gfx::PixelFormat32bppARGB);
        image.Load(testsupport::ReadFile(path));
        return image;
    }
    int FirstItem() {
        const CElementInfo* root = nullptr;
        ElementTree::GetElement(ElementTree::kRootId, Document().GetProject().elements, root);
        return root->children.GetHead();
    }
    // The page rectangle of the innermost element whose text is `text`, or of nothing.
    RECT ItemBox(const std::string& text) {
        const std::string value = Preview().Evaluate(
            "(function () { var e = Array.from(document.querySelectorAll('body *')).filter(function (x) {"
            " return x.textContent.trim() == '" + text + "'; }).pop();"
            " if (!e) return ''; var r = e.getBoundingClientRect();"
            " return [r.left, r.top, r.right, r.bottom].map(Math.round).join(' '); })()");
        RECT box{};
        std::sscanf(value.c_str(), "%ld %ld %ld %ld", &box.left, &box.top, &box.right, &box.bottom);
        return box;
    }
    // "shown" once the element with that text is on top where it lies.
    std::string Shown(const std::string& text) {
        return "(function () { var e = Array.from(document.querySelectorAll('body *')).filter(function (x) {"
               " return x.textContent.trim() == '" + text + "'; }).pop();"
               " if (!e) return 'missing'; var r = e.getBoundingClientRect(); if (!r.width) return 'hidden';"
               " var h = document.elementFromPoint(r.left + r.width / 2, r.top + r.height / 2);"
               " return h && (h === e || h.contains(e) || e.contains(h)) ? 'shown' : 'covered'; })()";
    }
    bool Disabled(const char* id) {
        htmlayout::dom::element e = Main().FindFirstElement(id);
        LPCWSTR value = nullptr;
        return e.is_valid() && HTMLayoutGetAttributeByName(e, "disabled", &value) == HLDOM_OK && value != nullptr;
    }
};

// One test, so that the program starts one browser.
TEST_F(PreviewTest, TheMenuIsShownFollowsEditsAndTheMouseAndGoesBackAndForward) {
    Document().LoadSample();
    inputsupport::Pump();
    // Not seen yet: no browser was needed.
    EXPECT_EQ(Preview().FrameCount(), 0u);
    Main().SelectTab(MainWindow::Appearance);
    for (const auto& box : answerer.Boxes()) ADD_FAILURE() << box.text;
    // The browser starts while the window goes on: the tab is shown with the
    // page still opening, the main window paints meanwhile, and the preview
    // shows its empty background until the first frame.
    ASSERT_TRUE(Preview().IsOpening());
    const HWND top = Main().GetParent()->m_hWnd;
    InvalidateRect(top, nullptr, FALSE);
    ASSERT_TRUE(PumpUntil([&] { return !GetUpdateRect(top, nullptr, FALSE); }));
    EXPECT_TRUE(Preview().IsOpening()) << "the paint waited for the browser";
    RECT client{};
    GetClientRect(Preview().GetHostWindow(), &client);
    EXPECT_EQ(Inked(Picture(), client), 0);
    EXPECT_EQ(Preview().FrameCount(), 0u);
    ASSERT_TRUE(WaitForFrameAfter(0));
    EXPECT_NE(WaitForPage("document.body.innerText", "Sample folder 1").find("Sample folder 1"), std::string::npos);
    // The first frames may come before the page has painted its menu.
    const RECT sample = ItemBox("Sample folder 1");
    EXPECT_TRUE(PumpUntil([&] { return Inked(Picture(), sample) > 20; }));
    ASSERT_TRUE(platform::win32::WriteWindowPng(Main().GetParent()->m_hWnd, Png("preview-sample.png")));

    // The edit the item grid makes: the caption, then the change signal.
    const gfx::Image before = Picture();
    const unsigned frames = Preview().FrameCount();
    ElementTree::SetElementText(true, FirstItem(), "Renamed folder", Document().GetProject(),
                                &Document().GetCommandDispatch());
    Document().modified = true;
    Document().changed();
    const std::string text = WaitForPage("document.body.innerText", "Renamed folder");
    EXPECT_NE(text.find("Renamed folder"), std::string::npos) << text;
    EXPECT_EQ(text.find("Sample folder 1"), std::string::npos) << text;
    ASSERT_TRUE(WaitForFrameAfter(frames));
    const RECT item = ItemBox("Renamed folder");
    ASSERT_GT(item.right - item.left, 0);
    // A frame may come before the page has painted the change: wait for one that shows it.
    EXPECT_TRUE(PumpUntil([&] { return Changed(before, Picture(), item) > 20; })) << "the new caption is painted";
    const gfx::Image edited = Picture();

    // The mouse over the first top-level item opens its pop-up in the page.
    EXPECT_NE(Preview().Evaluate(Shown("Subfolder")), "shown");
    POINT point{(item.left + item.right) / 2, (item.top + item.bottom) / 2};
    ClientToScreen(Preview().GetHostWindow(), &point);
    const unsigned hovered = Preview().FrameCount();
    inputsupport::Mouse(0, point);
    inputsupport::Pump();
    EXPECT_EQ(WaitForPage(Shown("Subfolder"), "shown"), "shown");
    ASSERT_TRUE(WaitForFrameAfter(hovered));
    const RECT subfolder = ItemBox("Subfolder");
    EXPECT_TRUE(PumpUntil([&] { return Changed(edited, Picture(), subfolder) > 20; })) << "the pop-up is painted";
    // The pop-up fades in: its picture once it has.
    const auto settled = Clock::now() + std::chrono::milliseconds(600);
    PumpUntil([&] { return Clock::now() > settled; });
    ASSERT_TRUE(platform::win32::WriteWindowPng(Main().GetParent()->m_hWnd, Png("preview-popup.png")));

    // Each preview is a page of the history: Back is enabled from the second
    // one on. A page of the author's, reached as a link would be; going back
    // enables Forward; a refresh keeps what lies behind.
    EXPECT_TRUE(Preview().CanGoBack);
    EXPECT_FALSE(Disabled("#button_back"));
    EXPECT_TRUE(Disabled("#button_forward"));
    const fs::path other = skins.root / "other page.htm";
    testsupport::WriteFile(other, "<html><body>other</body></html>");
    Preview().Navigate(other.string(), 0);
    std::string shown = WaitForPage("document.body.innerText", "other");
    EXPECT_EQ(shown, "other");
    Main().CommandIssued(MainWindow::Back);
    ASSERT_TRUE(PumpUntil([&] { return Preview().CanGoForward; }));
    EXPECT_FALSE(Disabled("#button_forward"));
    shown = WaitForPage("document.body.innerText", "Renamed");
    EXPECT_NE(shown.find("Renamed"), std::string::npos) << shown;
    Main().CommandIssued(MainWindow::Forward);
    shown = WaitForPage("document.body.innerText", "other");
    EXPECT_EQ(shown, "other");
    ASSERT_TRUE(PumpUntil([&] { return !Preview().CanGoForward; }));
    Document().changed();
    shown = WaitForPage("document.body.innerText", "Renamed");
    EXPECT_NE(shown.find("Renamed"), std::string::npos) << shown;
    EXPECT_TRUE(Preview().CanGoBack);
    EXPECT_TRUE(Disabled("#button_forward"));

    // The wheel scrolls the page; a click focuses its field and keys type there.
    const fs::path form = skins.root / "form.htm";
    testsupport::WriteFile(form, "<html><body style='margin:0;height:3000px'>"
                                 "<input id='field' style='position:fixed;left:10px;top:10px;width:200px'>"
                                 "</body></html>");
    Preview().Navigate(form.string(), 0);
    EXPECT_EQ(WaitForPage("document.readyState", "complete"), "complete");
    const HWND host = Preview().GetHostWindow();
    POINT middle{100, 200};
    ClientToScreen(host, &middle);
    SendMessage(host, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-WHEEL_DELTA)), MAKELPARAM(middle.x, middle.y));
    EXPECT_EQ(WaitForPage("String(scrollY > 0)", "true"), "true");
    SendMessage(host, WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA * 5), MAKELPARAM(middle.x, middle.y));
    EXPECT_EQ(WaitForPage("scrollY == 0 ? 'top' : 'down'", "top"), "top");
    SendMessage(host, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(50, 20));
    SendMessage(host, WM_LBUTTONUP, 0, MAKELPARAM(50, 20));
    EXPECT_EQ(WaitForPage("document.activeElement.id", "field"), "field");
    for (char c : std::string("abc")) SendMessage(host, WM_CHAR, static_cast<unsigned char>(c), 0);
    SendMessage(host, WM_KEYDOWN, VK_BACK, 0);
    SendMessage(host, WM_KEYUP, VK_BACK, 0);
    EXPECT_EQ(WaitForPage("document.getElementById('field').value", "ab"), "ab");

    // Another tab: a change makes no new page.
    Main().SelectTab(MainWindow::Structure);
    ElementTree::SetElementText(true, FirstItem(), "Unseen", Document().GetProject(), &Document().GetCommandDispatch());
    Document().changed();
    inputsupport::Pump();
    EXPECT_EQ(Preview().Evaluate("document.body.innerText").find("Unseen"), std::string::npos);
}

}  // namespace
