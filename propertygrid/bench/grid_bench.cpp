// Timings of a large grid: building 2,000 rows in 50 categories, a full
// repaint, scrolling by a page, collapsing and expanding every category.
// --smoke runs it small, to see that it still works.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/mfc/CWnd.h"
#include "propertygrid/PropertiesCtrl.h"
#include "propertygrid/PropertyValue.h"

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::time_point since) {
    return std::chrono::duration<double, std::milli>(Clock::now() - since).count();
}

// The total covers all rounds in milliseconds; the table divides it by the rounds.
struct Figure {
    const char* what;
    int rounds;
    double total;
};

}  // namespace

int main(int argc, char** argv) {
    const bool smoke = argc > 1 && std::strcmp(argv[1], "--smoke") == 0;
    const int categories = smoke ? 5 : 50;
    const int perCategory = 40;
    const int rounds = smoke ? 3 : 50;

    CWnd frame;
    if (!frame.CreateEx(0, AfxRegisterWndClass(0), "Bench", WS_POPUP | WS_VISIBLE, 0, 0, 600, 800, nullptr,
                        nullptr)) {
        std::fprintf(stderr, "no frame window\n");
        return 1;
    }
    GWCPropertiesCtrl ctrl;
    ctrl.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 600, 800), &frame, 1);
    ctrl.ShowDescription(true);
    GWCPropertyListWnd* list = ctrl.GetListWnd();
    // Sized in full before any row is added, because the rows are bound to the addresses of its
    // elements and growth would move them.
    std::vector<int> numbers(static_cast<size_t>(categories * perCategory));
    std::vector<Figure> figures;

    auto start = Clock::now();
    // Categories and properties draw from one counter, so no two rows share an id.
    int id = 1;
    for (int c = 0; c < categories; ++c) {
        GWCDeepIterator category = ctrl.AddCategory(id++, ("Category " + std::to_string(c)).c_str());
        for (int p = 0; p < perCategory; ++p) {
            const size_t index = static_cast<size_t>(c * perCategory + p);
            // Odd properties show this number as an int, even ones read the same four bytes as a
            // colour, so repaints cover both text and swatches.
            numbers[index] = static_cast<int>(index);
            ctrl.AddProperty(&category, id++, ("Property " + std::to_string(p)).c_str(),
                             p % 2 ? GWCType_Int : GWCType_Color, &numbers[index], "A description.");
        }
    }
    // Category rows count too: 50 * 41 makes 2050 rows, and the figure printed is the time for one
    // row.
    figures.push_back({"build (rows added)", categories * (perCategory + 1), Ms(start)});
    // Painting left over from the build is done here, so that it does not count towards the next
    // timing.
    ctrl.UpdateWindow();
    list->UpdateWindow();

    start = Clock::now();
    // RDW_UPDATENOW paints before the call returns, which puts the painting inside the measured
    // time.
    for (int i = 0; i < rounds; ++i)
        list->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    figures.push_back({"full repaint of the list", rounds, Ms(start)});

    start = Clock::now();
    // The update in each round forces a paint for each step; otherwise the invalid areas would
    // merge into one later paint.
    for (int i = 0; i < rounds; ++i) {
        list->SendMessage(WM_VSCROLL, MAKEWPARAM(SB_PAGEDOWN, 0), 0);
        list->UpdateWindow();
    }
    figures.push_back({"scroll a page down and repaint", rounds, Ms(start)});

    // Gathered before the clock starts, so that only the toggling is timed.
    std::vector<GWCDeepIterator> tops;
    for (GWCDeepIterator it = ctrl.GetBegin(); it != ctrl.GetEnd(); it.NextSibling())
        tops.push_back(it);
    const int toggles = smoke ? 1 : 5;
    start = Clock::now();
    // One round holds two repaints, one with every category collapsed and one with all expanded.
    for (int i = 0; i < toggles; ++i) {
        for (const GWCDeepIterator& top : tops)
            list->SetItemExpanded(top, false);
        list->UpdateWindow();
        for (const GWCDeepIterator& top : tops)
            list->SetItemExpanded(top, true);
        list->UpdateWindow();
    }
    figures.push_back({"collapse all and expand all, repainting", toggles, Ms(start)});

    std::printf("%-42s %8s %12s\n", "what", "rounds", "each (ms)");
    for (const Figure& f : figures)
        std::printf("%-42s %8d %12.3f\n", f.what, f.rounds, f.total / std::max(1, f.rounds));
    // Sanity: every row is in the list again.
    return list->GetTotalLines() == categories * (perCategory + 1) ? 0 : 1;
}
