// The demo grid on the display: a window with a row for every feel. It says
// on stdout, one line each, where its rows are, when a list drops down or
// closes, and every change, for the display test to read back.
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/base/CodePage.h"
#include "platform/mfc/CWnd.h"
#include "platform/win32/Display.h"
#include "platform/win32/Input.h"
#include "propertygrid/InPlaceList.h"
#include "propertygrid/tests/demo/DemoGrid.h"

namespace {

constexpr UINT_PTR kWatch = 1;

class DemoFrame : public CWnd {
public:
    griddemo::DemoCtrl grid;

    void SayRows() {
        GWCPropertyListWnd* list = grid.GetListWnd();
        for (GWCDeepIterator it = grid.GetBegin(); !it.IsEnd(); ++it) {
            if (!it.GetItem()->GetValue())
                continue;
            CRect row = list->GetItemRect(it);
            if (row.top < 0)
                continue;
            CPoint value(list->GetMargin() + list->GetNameColumnWidth() + 40, row.top + list->GetRowHeight() / 2);
            list->ClientToScreen(&value);
            CPoint right(row.right - 6, row.top + list->GetRowHeight() / 2);
            list->ClientToScreen(&right);
            std::printf("row %s %ld %ld %ld\n", it.GetItem()->GetName().GetString(), static_cast<long>(value.x),
                        static_cast<long>(value.y), static_cast<long>(right.x));
        }
        CRect frame;
        GetWindowRect(&frame);
        std::printf("frame %ld %ld %ld %ld\n", static_cast<long>(frame.left), static_cast<long>(frame.top),
                    static_cast<long>(frame.right), static_cast<long>(frame.bottom));
        // The middle of the close button, found by asking the window.
        long sx = 0, sy = 0, n = 0;
        for (LONG y = frame.top; y < frame.top + 40; ++y)
            for (LONG x = frame.right - 40; x < frame.right; ++x)
                if (SendMessage(WM_NCHITTEST, 0, MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y))) == HTCLOSE) {
                    sx += x;
                    sy += y;
                    ++n;
                }
        if (n)
            std::printf("close %ld %ld\n", sx / n, sy / n);
        std::printf("rows done\n");
    }

protected:
    void OnTimer(UINT_PTR) {
        // Whether a list editor's drop-down is showing, said when it changes.
        bool open = false;
        CRect rect;
        for (const char* feel : {"list", "editlist", "customlist"}) {
            auto* editor = static_cast<GWCInPlaceList*>(grid.GetFeel(feel)->GetInPlaceWnd());
            if (editor && editor->IsListOpen()) {
                open = true;
                editor->GetListBox()->GetWindowRect(&rect);
            }
        }
        if (open != open_) {
            open_ = open;
            if (open)
                std::printf("dropdown open %ld %ld %ld %ld\n", static_cast<long>(rect.left),
                            static_cast<long>(rect.top), static_cast<long>(rect.right),
                            static_cast<long>(rect.bottom));
            else
                std::printf("dropdown closed\n");
        }
    }
    void OnMove(int, int) {
        if (grid.GetSafeHwnd())
            SayRows();
    }
    void OnSize(UINT, int cx, int cy) {
        if (!grid.GetSafeHwnd())
            return;
        grid.MoveWindow(0, 0, cx, cy);
        SayRows();
    }
    void OnDestroy() { ::PostQuitMessage(0); }

    DECLARE_MESSAGE_MAP()

private:
    bool open_ = false;
};

BEGIN_MESSAGE_MAP(DemoFrame, CWnd)
ON_WM_TIMER()
ON_WM_MOVE()
ON_WM_SIZE()
ON_WM_DESTROY()
END_MESSAGE_MAP()

}  // namespace

int main(int argc, char** argv) {
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    platform::SetAnsiCodePage(1252);
    std::string error;
    if (!platform::win32::StartDisplay(error)) {
        std::fprintf(stderr, "grid_demo: %s\n", error.c_str());
        return 2;
    }
    const int x = argc > 2 ? std::atoi(argv[1]) : 40;
    const int y = argc > 2 ? std::atoi(argv[2]) : 40;
    const int height = argc > 3 ? std::atoi(argv[3]) : 640;
    DemoFrame frame;
    frame.CreateEx(0, AfxRegisterWndClass(0, nullptr, reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1)), "Grid demo",
                   WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN, x, y, 420, height, nullptr, nullptr);
    CRect client;
    frame.GetClientRect(&client);
    griddemo::DemoValues values;
    frame.grid.say = [](const std::string& line) { std::printf("%s\n", line.c_str()); };
    frame.grid.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP, client, &frame, 100);
    frame.grid.ShowDescription(true);
    griddemo::FillDemo(frame.grid, values);
    frame.ShowWindow(SW_SHOW);
    frame.UpdateWindow();
    frame.grid.GetListWnd()->SetFocus();
    frame.SetTimer(kWatch, 50, nullptr);
    frame.SayRows();
    std::printf("ready\n");

    MSG msg;
    while (::GetMessage(&msg, nullptr, 0, 0)) {
        if (AfxPreTranslateMessage(&msg))
            continue;
        ::TranslateMessage(&msg);
        ::DispatchMessage(&msg);
    }
    std::printf("values %s|%s|%s|%s|%06X\n", values.align.GetString(), values.target.GetString(),
                values.icon.GetString(), values.caption.GetString(), static_cast<unsigned>(values.colour));
    return 0;
}
