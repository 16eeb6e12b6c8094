// Timings of the window layer: a message sent on the same thread and to
// another thread, a message posted and dispatched, and a full repaint of a
// 1000 x 700 window with 200 children that draw text. Runs with no display.
// Usage: win32_window_bench [--smoke]   (--smoke: few rounds, for CI)
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "platform/win32/Messages.h"
#include "platform/win32/Paint.h"
#include "platform/win32/Window.h"
#include "platform/win32/WindowClass.h"
#include "platform/win32/gdi/Gdi.h"

namespace {

constexpr UINT kPing = WM_USER + 1;
constexpr int kChildren = 200;
int paints = 0;
int pings = 0;

LRESULT CALLBACK CountingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == kPing) {
        ++pings;
        // Answering wParam + 1 lets a sender check that its call really reached this procedure:
        // the benchmarks send 1 and expect 2 back.
        return static_cast<LRESULT>(wParam) + 1;
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

// Each WM_PAINT draws the window's own title and counts itself in paints, which FullRepaint
// checks. The stock font is selected out again before EndPaint gives up the context.
LRESULT CALLBACK TextProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_PAINT) {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        RECT client;
        GetClientRect(hwnd, &client);
        char text[64];
        GetWindowTextA(hwnd, text, sizeof text);
        HGDIOBJ old = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
        SetBkMode(dc, TRANSPARENT);
        DrawText(dc, text, -1, &client, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        SelectObject(dc, old);
        EndPaint(hwnd, &ps);
        ++paints;
        return 0;
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point since) { return std::chrono::duration<double>(Clock::now() - since).count(); }

// The scale turns seconds into the printed unit: 2 seconds over 2,000,000 rounds at 1e6 prints as
// 1.000 us.
void Report(const char* what, int rounds, double seconds, const char* unit, double scale) {
    std::printf("%-44s %9d rounds  %10.3f %s each\n", what, rounds, seconds / rounds * scale, unit);
}

void Fail(const char* what) {
    std::fprintf(stderr, "window_bench: %s\n", what);
    std::exit(1);
}

HWND CountingWindow() {
    return CreateWindowExA(0, "BenchCounting", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
}

void SendSameThread(int rounds) {
    HWND hwnd = CountingWindow();
    pings = 0;
    const auto start = Clock::now();
    LRESULT sum = 0;
    for (int i = 0; i < rounds; ++i)
        sum += SendMessage(hwnd, kPing, 1, 0);
    const double took = Seconds(start);
    if (pings != rounds || sum != 2 * static_cast<LRESULT>(rounds))
        Fail("same-thread sends lost");
    Report("SendMessage, same thread", rounds, took, "us", 1e6);
    DestroyWindow(hwnd);
}

// The window is made inside the second thread because a window's messages are handled by the
// thread that created it. The handle passes back through an atomic, and the sender yields until it
// appears, so thread start-up stays out of the timing.
void SendOtherThread(int rounds) {
    std::atomic<HWND> shared{nullptr};
    std::thread owner([&shared] {
        HWND own = CountingWindow();
        shared.store(own);
        MSG msg;
        while (GetMessage(&msg, nullptr, 0, 0) > 0)
            DispatchMessage(&msg);
        DestroyWindow(own);
    });
    HWND hwnd;
    while ((hwnd = shared.load()) == nullptr)
        std::this_thread::yield();
    pings = 0;
    const auto start = Clock::now();
    LRESULT sum = 0;
    for (int i = 0; i < rounds; ++i)
        sum += SendMessage(hwnd, kPing, 1, 0);
    const double took = Seconds(start);
    // WM_QUIT makes GetMessage return 0, so the owner leaves its loop and destroys the window on
    // its own thread. The join comes before the check so that Fail does not exit while the thread
    // still runs.
    PostThreadMessage(GetWindowThreadProcessId(hwnd, nullptr), WM_QUIT, 0, 0);
    owner.join();
    if (sum != 2 * static_cast<LRESULT>(rounds))
        Fail("cross-thread sends lost");
    Report("SendMessage, to another thread", rounds, took, "us", 1e6);
}

// Posts in batches, so the queue holds at most 1000 of these messages at a time. Posted messages
// have no answer, so the check counts pings instead of summing results.
void PostAndDispatch(int rounds) {
    HWND hwnd = CountingWindow();
    pings = 0;
    const int batch = 1000;  // posted before the loop empties the queue
    const auto start = Clock::now();
    for (int done = 0; done < rounds; done += batch) {
        for (int i = 0; i < batch; ++i)
            PostMessage(hwnd, kPing, 0, 0);
        MSG msg;
        while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
            DispatchMessage(&msg);
    }
    const double took = Seconds(start);
    // Whole batches are posted, so the count is rounded up: 1500 rounds would post 2000 messages,
    // and both the check and the average must use that number.
    const int posted = (rounds + batch - 1) / batch * batch;
    if (pings != posted)
        Fail("posted messages lost");
    Report("PostMessage + Peek/Dispatch", posted, took, "us", 1e6);
    DestroyWindow(hwnd);
}

void FullRepaint(int rounds) {
    HWND top = CreateWindowExA(0, "BenchText", "Benchmark", WS_POPUP | WS_VISIBLE, 0, 0, 1000, 700, nullptr,
                               nullptr, nullptr, nullptr);
    // 20 columns and 10 rows of 50 x 70 children cover the whole 1000 x 700 window. Item 37 is in
    // column 17 of row 1, at (850, 70).
    const int columns = 20, rows = kChildren / columns;
    for (int i = 0; i < kChildren; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "Item %d", i);
        const int x = (i % columns) * 50, y = (i / columns) * (700 / rows);
        CreateWindowExA(0, "BenchText", name, WS_CHILD | WS_VISIBLE | WS_BORDER, x, y, 50, 700 / rows, top,
                        nullptr, nullptr, nullptr);
    }
    // Flushes the first paint, so that the counter and the clock start with nothing pending.
    UpdateWindow(top);
    paints = 0;
    const auto start = Clock::now();
    // RDW_UPDATENOW paints before the call returns, which keeps the work inside the timed loop and
    // the paint count exact.
    for (int i = 0; i < rounds; ++i)
        RedrawWindow(top, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    const double took = Seconds(start);
    // The top window uses TextProc too, hence the extra one: 2 smoke rounds must give 402 paints.
    if (paints != rounds * (kChildren + 1))
        Fail("repaint missed windows");
    Report("Full repaint, 1000x700, 200 children, text", rounds, took, "ms", 1e3);
    DestroyWindow(top);
}

}  // namespace

int main(int argc, char** argv) {
    const bool smoke = argc > 1 && std::strcmp(argv[1], "--smoke") == 0;
    WNDCLASSA counting{};
    counting.lpfnWndProc = CountingProc;
    counting.lpszClassName = "BenchCounting";
    WNDCLASSA text{};
    text.lpfnWndProc = TextProc;
    // A class brush may be a system colour index plus one, which keeps colour 0 distinct from no
    // brush.
    text.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    text.lpszClassName = "BenchText";
    if (!RegisterClassA(&counting) || !RegisterClassA(&text))
        Fail("cannot register the classes");
    SendSameThread(smoke ? 1000 : 2000000);
    SendOtherThread(smoke ? 100 : 50000);
    PostAndDispatch(smoke ? 1000 : 2000000);
    FullRepaint(smoke ? 2 : 100);
    return 0;
}
