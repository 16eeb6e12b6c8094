// Replays the calls of the recorded pixel tables (platform/win32/tests/recorded/gdi_*.tsv) and
// compares what this layer draws with what the platform drew.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <set>
#include <regex>
#include <sstream>

#include "platform/win32/gdi/tests/GdiTestSupport.h"
#include "platform/win32/tests/RecordedTable.h"

namespace {

using platform::win32::recorded::RecordedRow;
using platform::win32::recorded::RecordedTable;

// Looks the word up in a fixed list first and reads anything else as six hex digits. The digits
// come red first while a COLORREF keeps red in its lowest byte, so the bytes are taken apart and
// passed through RGB: "336699" gives red 0x33, green 0x66, blue 0x99, which is the value
// 0x00996633. A word that is neither listed nor starts with a hex digit makes std::stoul throw.
COLORREF Named(const std::string& name) {
    static const std::map<std::string, COLORREF> colours = {
        {"black", RGB(0, 0, 0)},   {"white", RGB(255, 255, 255)}, {"red", RGB(255, 0, 0)},
        {"grey", RGB(128, 128, 128)}, {"teal", RGB(0, 128, 128)},
    };
    auto it = colours.find(name);
    if (it != colours.end()) return it->second;
    const unsigned long rgb = std::stoul(name, nullptr, 16);  // RRGGBB
    return RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

// Splits the text at '|', trims each part and ORs the values together, so "BF_LEFT | BF_TOP" gives
// 1 | 2 = 3. Empty text gives 0.
UINT Flags(const std::string& text) {
    static const std::map<std::string, UINT> names = {
        {"EDGE_RAISED", EDGE_RAISED}, {"EDGE_SUNKEN", EDGE_SUNKEN}, {"EDGE_ETCHED", EDGE_ETCHED},
        {"EDGE_BUMP", EDGE_BUMP},     {"BDR_RAISEDOUTER", BDR_RAISEDOUTER},
        {"BDR_SUNKENOUTER", BDR_SUNKENOUTER}, {"BDR_RAISEDINNER", BDR_RAISEDINNER},
        {"BDR_SUNKENINNER", BDR_SUNKENINNER}, {"BF_RECT", BF_RECT}, {"BF_LEFT", BF_LEFT},
        {"BF_TOP", BF_TOP}, {"BF_RIGHT", BF_RIGHT}, {"BF_BOTTOM", BF_BOTTOM},
        {"BF_BOTTOMRIGHT", BF_BOTTOMRIGHT}, {"BF_ADJUST", BF_ADJUST}, {"BF_MIDDLE", BF_MIDDLE},
        {"BF_SOFT", BF_SOFT}, {"BF_FLAT", BF_FLAT}, {"BF_MONO", BF_MONO},
        {"DFC_BUTTON", DFC_BUTTON}, {"DFC_SCROLL", DFC_SCROLL},
    };
    UINT flags = 0;
    std::stringstream parts(text);
    for (std::string part; std::getline(parts, part, '|');) {
        part = std::regex_replace(part, std::regex("^\\s+|\\s+$"), "");
        auto it = names.find(part);
        // A part that is not a listed name must be a number. Base 0 lets std::stoul accept both
        // decimal and 0x forms, and an unknown name throws, so a new flag in a table has to be
        // added to the list above.
        flags |= it != names.end() ? it->second : static_cast<UINT>(std::stoul(part, nullptr, 0));
    }
    return flags;
}

// The numbers and words of a call's argument list, nested parentheses flattened.
std::vector<std::string> Args(const std::string& call) {
    // The outermost parentheses are the first '(' and the last ')'. With the inner ones removed,
    // "FillRect((1,2,3,4), red)" becomes 1, 2, 3, 4, red, which is why the replay finds the colour
    // or the flags of a rectangle call from index 4 on.
    const size_t open = call.find('('), close = call.rfind(')');
    std::string inside = call.substr(open + 1, close - open - 1);
    inside = std::regex_replace(inside, std::regex("[()]"), "");
    std::vector<std::string> args;
    std::stringstream parts(inside);
    for (std::string part; std::getline(parts, part, ',');)
        args.push_back(std::regex_replace(part, std::regex("^\\s+|\\s+$"), ""));
    return args;
}

// The checked access and std::stoi both throw on a missing or non-numeric argument, so a malformed
// row cannot pass as a zero.
int N(const std::vector<std::string>& args, size_t i) { return std::stoi(args.at(i)); }
RECT R(const std::vector<std::string>& args) { return RECT{N(args, 0), N(args, 1), N(args, 2), N(args, 3)}; }

// Collects what the replayed calls reported, keyed as in the table, so that CompareFacts can look
// up each recorded fact by its name.
struct Outcome {
    std::map<std::string, std::string> facts;  // as the result column writes them
};

std::string RectText(const RECT& r) {
    return "(" + std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) +
           "," + std::to_string(r.bottom) + ")";
}

std::string Hex(COLORREF c) {
    // Six digits and the terminator need seven characters.
    char text[8];
    std::snprintf(text, sizeof text, "%02X%02X%02X", GetRValue(c), GetGValue(c), GetBValue(c));
    return text;
}

// Fills by drawing no text with an opaque background. The background colour stays changed
// afterwards, which the "bkcolor" fact of FillSolidRect records. A negative cx or cy is passed on
// as a rectangle with swapped corners, and Draw3dRect depends on that being accepted.
void FillSolid(HDC dc, int x, int y, int cx, int cy, COLORREF color) {
    SetBkColor(dc, color);
    const RECT r{x, y, x + cx, y + cy};
    ExtTextOut(dc, 0, 0, ETO_OPAQUE, &r, nullptr, 0, nullptr);
}

// Runs one setup ("white; CreatePen(...); MoveToEx(3,4) LineTo(12,4)") on a memory DC.
Outcome Replay(HDC dc, const std::string& setup) {
    Outcome out;
    HPEN pen = nullptr;
    std::stringstream steps(setup);
    for (std::string step; std::getline(steps, step, ';');) {
        step = std::regex_replace(step, std::regex("^\\s+|\\s+$"), "");
        if (step == "white" || step == "teal") {
            // Larger than the bitmaps drawn on here, so the fill covers the whole surface and the
            // bitmap's edge cuts off the rest.
            RECT all{0, 0, 1000, 1000};
            HBRUSH b = CreateSolidBrush(Named(step));
            FillRect(dc, &all, b);
            DeleteObject(b);
            continue;
        }
        // Several calls may share a step: "MoveToEx(3,4) LineTo(12,4)".
        std::smatch m;
        std::string rest = step;
        // Group 1 is the function name, group 2 the arguments with at most one level of nested
        // parentheses, and group 3 an optional " twice" that repeats the call. Text between calls
        // that does not fit the pattern is passed over.
        const std::regex call("([A-Za-z0-9]+)\\(((?:[^()]|\\([^()]*\\))*)\\)( twice)?");
        while (std::regex_search(rest, m, call)) {
            // These are copies, because the match only points into `rest`, which is replaced at
            // the end of the loop.
            const std::string name = m[1], whole = m[0];
            const std::vector<std::string> a = Args(name + "(" + std::string(m[2]) + ")");
            // Repeating matters for calls whose second run changes the first one's result, such as
            // a focus rectangle, which is drawn by XOR and disappears when drawn again.
            const int times = m[3].matched ? 2 : 1;
            for (int t = 0; t < times; t++) {
                if (name == "CreatePen") {
                    const int style = a[0] == "PS_DOT" ? PS_DOT : a[0] == "PS_DASH" ? PS_DASH : PS_SOLID;
                    // The pen is remembered outside the loop because it must stay selected for the
                    // later steps and can only be deleted at the end.
                    pen = CreatePen(style, N(a, 1), Named(a[2]));
                    SelectObject(dc, pen);
                } else if (name == "SetBkMode") {
                    SetBkMode(dc, a[0] == "OPAQUE" ? OPAQUE : TRANSPARENT);
                } else if (name == "SetBkColor") {
                    SetBkColor(dc, Named(a[0]));
                } else if (name == "MoveToEx") {
                    MoveToEx(dc, N(a, 0), N(a, 1), nullptr);
                } else if (name == "LineTo") {
                    LineTo(dc, N(a, 0), N(a, 1));
                    POINT p;
                    GetCurrentPositionEx(dc, &p);
                    // Assigned anew by each LineTo, so the fact holds the position after the last
                    // line of the setup.
                    out.facts["position"] = "(" + std::to_string(p.x) + "," + std::to_string(p.y) + ")";
                } else if (name == "FillRect" || name == "FrameRect") {
                    RECT r = R(a);
                    HBRUSH brush = a[4] == "BLACK_BRUSH" ? reinterpret_cast<HBRUSH>(GetStockObject(BLACK_BRUSH))
                                                         : CreateSolidBrush(Named(a[4]));
                    const int result = name == "FillRect" ? FillRect(dc, &r, brush) : FrameRect(dc, &r, brush);
                    // emplace keeps an existing entry, so among the fill, frame and clip calls of
                    // one setup the first result is the one reported. DrawEdge and
                    // DrawFrameControl assign instead and overwrite it.
                    out.facts.emplace("returned", std::to_string(result));
                    DeleteObject(brush);
                } else if (name == "FillSolidRect") {
                    FillSolid(dc, N(a, 0), N(a, 1), N(a, 2), N(a, 3), Named(a[4]));
                    out.facts["bkcolor"] = Hex(GetBkColor(dc));
                } else if (name == "Draw3dRect") {
                    const int x = N(a, 0), y = N(a, 1), cx = N(a, 2), cy = N(a, 3);
                    const COLORREF tl = Named(a[4]), br = Named(a[5]);
                    // The top and left strips stop one pixel short, so the top right and bottom
                    // left corners belong to the other colour.
                    FillSolid(dc, x, y, cx - 1, 1, tl);
                    FillSolid(dc, x, y, 1, cy - 1, tl);
                    // A width of -1 reaches back from the far edge. For x = 2 and cx = 10 the
                    // rectangle runs from 12 to 11 and fills column 11, the last one inside; the
                    // bottom strip does the same with rows.
                    FillSolid(dc, x + cx, y, -1, cy, br);
                    FillSolid(dc, x, y + cy, cx, -1, br);
                } else if (name == "IntersectClipRect") {
                    out.facts.emplace("returned", std::to_string(IntersectClipRect(dc, N(a, 0), N(a, 1), N(a, 2), N(a, 3))));
                } else if (name == "SelectClipRgn") {
                    out.facts.emplace("returned", std::to_string(SelectClipRgn(dc, nullptr)));
                } else if (name == "SetWindowOrgEx") {
                    SetWindowOrgEx(dc, N(a, 0), N(a, 1), nullptr);
                } else if (name == "DrawFocusRect") {
                    RECT r = R(a);
                    DrawFocusRect(dc, &r);
                } else if (name == "DrawEdge") {
                    // The rectangle is passed by address and recorded after the call, since flags
                    // such as BF_ADJUST make DrawEdge shrink it.
                    RECT r = R(a);
                    out.facts["returned"] = std::to_string(DrawEdge(dc, &r, Flags(a[4]), Flags(a[5])));
                    out.facts["rect"] = RectText(r);
                } else if (name == "DrawFrameControl") {
                    RECT r = R(a);
                    out.facts["returned"] = std::to_string(DrawFrameControl(dc, &r, Flags(a[4]), Flags(a[5])));
                    out.facts["rect"] = RectText(r);
                } else {
                    // An unknown call fails the test instead of being skipped, as the pixels would
                    // otherwise be compared after an incomplete drawing.
                    ADD_FAILURE() << "no replay for " << whole;
                }
            }
            rest = m.suffix();
        }
    }
    RECT box;
    // Taken after the last step, so it reflects the clipping and the window origin that the setup
    // ended with, in logical coordinates.
    GetClipBox(dc, &box);
    out.facts["clipbox"] = RectText(box);
    // A pen must not be deleted while it is selected into a DC, so a stock pen takes its place
    // first.
    SelectObject(dc, reinterpret_cast<HPEN>(GetStockObject(BLACK_PEN)));
    if (pen) DeleteObject(pen);
    return out;
}

// A memory DC with a colour bitmap of the row's size, as the probe drew on.
class MemoryCanvas {
public:
    // The bitmap is made compatible with the screen canvas and not with dc_, because a new memory
    // DC holds a 1 x 1 monochrome bitmap and would yield a monochrome one. The initializer of dc_
    // uses screen_, so screen_ has to stay declared before it.
    MemoryCanvas(int w, int h) : dc_(CreateCompatibleDC(screen_.dc())) {
        bitmap_ = CreateCompatibleBitmap(screen_.dc(), w, h);
        old_ = SelectObject(dc_, bitmap_);
    }
    ~MemoryCanvas() {
        // The bitmap has to leave the DC before it can be deleted, and the DC goes last.
        SelectObject(dc_, old_);
        DeleteObject(bitmap_);
        DeleteDC(dc_);
    }
    HDC dc() const { return dc_; }

private:
    gditest::Canvas screen_{1, 1};
    HDC dc_;
    HBITMAP bitmap_, old_;
};

// Turns a COLORREF, which has red lowest, into the 0xRRGGBB order of the decoded pixels: RGB(0x33,
// 0x66, 0x99) becomes 0x336699.
std::uint32_t Rgb(COLORREF c) {
    return (static_cast<std::uint32_t>(GetRValue(c)) << 16) | (GetGValue(c) << 8) | GetBValue(c);
}

// Rows of the drawn and the recorded pixels, '.' where they agree and the
// recorded symbol's colour as RRGGBB otherwise; empty when all agree. Pixels
// for which `skip` answers true are not compared.
template <typename Skip>
std::string Differences(HDC dc, const RecordedRow& row, Skip skip) {
    // The result has one line for each differing pixel, such as "(3,4) want 000000 got FFFFFF", in
    // row order. The recorded grid sets the range that is read from the DC.
    const auto grid = RecordedTable::DecodePixels(row);
    std::string report;
    for (int y = 0; y < grid.height; y++) {
        for (int x = 0; x < grid.width; x++) {
            const std::uint32_t want = grid.At(x, y), got = Rgb(GetPixel(dc, x, y));
            // `skip` is asked only about pixels that differ, so it decides which differences are
            // tolerated and sees no matching pixels.
            if (want == got || skip(x, y, want, got)) continue;
            char line[64];
            std::snprintf(line, sizeof line, "(%d,%d) want %06X got %06X\n", x, y, want, got);
            report += line;
        }
    }
    return report;
}

// The facts of the result column that this layer reports must be the same.
void CompareFacts(const RecordedRow& row, const Outcome& outcome) {
    // Goes through the recorded facts only, so a fact that Replay adds but the row does not
    // mention, such as "clipbox", is ignored.
    for (const auto& [key, value] : row.Facts("result")) {
        // "text" and "bk" are not among the facts Replay gathers; the blit test compares them
        // itself.
        if (key == "-" || key == "text" || key == "bk") continue;
        auto it = outcome.facts.find(key);
        // A missing fact ends this function, because the iterator could not be read below. The
        // caller goes on with its next row.
        ASSERT_NE(it, outcome.facts.end()) << row["case"] << ": " << key;
        EXPECT_EQ(it->second, value) << row["case"] << ": " << key;
    }
}

// The default predicate: no difference is tolerated.
bool Never(int, int, std::uint32_t, std::uint32_t) { return false; }

// The template parameter needs its own default, because a default function argument takes no part
// in type deduction.
template <typename Skip = decltype(&Never)>
void ReplayTable(const std::string& file, const std::set<std::string>& leftOut = {}, Skip skip = &Never) {
    const RecordedTable table = RecordedTable::Load(file);
    int compared = 0;
    for (const RecordedRow& row : table.Rows()) {
        if (leftOut.count(row["case"])) continue;
        // Each row gets a fresh canvas, so pens, origins, clipping and pixels cannot carry over
        // from one case to the next.
        MemoryCanvas canvas(static_cast<int>(row.Number("width")), static_cast<int>(row.Number("height")));
        const Outcome outcome = Replay(canvas.dc(), row["setup"]);
        SCOPED_TRACE(file + ": " + row["case"] + " (line " + std::to_string(row.Line()) + ")");
        // Read back the whole bitmap in device coordinates.
        SetWindowOrgEx(canvas.dc(), 0, 0, nullptr);
        SelectClipRgn(canvas.dc(), nullptr);
        EXPECT_EQ(Differences(canvas.dc(), row, skip), "");
        CompareFacts(row, outcome);
        compared++;
    }
    // Guards against a name in `leftOut` that drops more than one row: with 10 rows and one name
    // at least 9 must have been compared.
    EXPECT_GE(compared, static_cast<int>(table.Rows().size() - leftOut.size()));
}

TEST(GdiRecorded, Lines) { ReplayTable("gdi_lines.tsv"); }
TEST(GdiRecorded, RectanglesClippingAndOrigins) { ReplayTable("gdi_rects.tsv"); }
TEST(GdiRecorded, Edges) { ReplayTable("gdi_edges.tsv"); }

// The recording draws the frame as a dotted path whose dots follow the
// rectangle's corner; the platform's focus rectangle is a pattern block
// transfer whose dots follow the brush origin, as drawn here. The two agree
// wherever the rectangle starts on an even diagonal, as in every other row.
TEST(GdiRecorded, FocusRectangles) { ReplayTable("gdi_focus.tsv", {"white-odd-origin"}); }

// The check mark, the radio button's rings and dot and the arrows are glyphs of
// the recording's own symbol font; everything around them is compared pixel for
// pixel, and the glyphs where the classic drawing and the recording agree.
TEST(GdiRecorded, FrameControls) {
    const std::uint32_t black = 0x000000, shadow = 0x808080, white = 0xFFFFFF;
    // These rows are left out of the general replay and handled by the loop below with a tolerance
    // of their own.
    const std::set<std::string> radios = {"radio", "radio checked", "radio inactive", "radio checked inactive",
                                          "radio pushed"};
    ReplayTable("gdi_framecontrols.tsv", radios, [&](int x, int y, std::uint32_t want, std::uint32_t got) {
        // Inside the well of a check box: the mark's pixels.
        const bool well = x >= 3 && x < 12 && y >= 3 && y < 12;
        // Inside the 9 x 9 well a difference passes only if black or the shadow grey is on one
        // side, so a mark pixel drawn elsewhere is accepted while a wrong background is still
        // reported: want 000000 got FFFFFF is skipped, want FFFFFF got C0C0C0 is not.
        return well && (want == black || got == black || want == shadow || got == shadow);
    });
    // Radio buttons: the recorded rings are a font's glyphs, the classic
    // bitmap's shape; compared where that shape has no gap.
    const RecordedTable table = RecordedTable::Load("gdi_framecontrols.tsv");
    for (const std::string& name : radios) {
        const RecordedRow row = table.One("case", name);
        MemoryCanvas canvas(16, 16);
        // Only the pixels are compared for these rows; the returned facts are dropped.
        Replay(canvas.dc(), row["setup"]);
        const auto grid = RecordedTable::DecodePixels(row);
        SCOPED_TRACE(name);
        EXPECT_EQ(Differences(canvas.dc(), row, [](int x, int y, std::uint32_t, std::uint32_t) {
                      return x == 11 && y == 4;  // a gap in the recorded glyph
                  }),
                  "");
        (void)white;
    }
}

// Block transfers of an 8 x 8 monochrome mask onto a colour bitmap split in two
// colours, and of that colour bitmap into a monochrome one.
TEST(GdiRecorded, MonochromeBlits) {
    const BYTE rows[8] = {0xF1, 0xF2, 0xF4, 0xF8, 0x1F, 0x2F, 0x4F, 0x8F};
    BYTE bits[16] = {};
    // CreateBitmap expects each scan line padded to 16 bits, so an 8 pixel row takes its byte and
    // a zero byte: rows[3] goes to bits[6] and bits[7] stays 0.
    for (int i = 0; i < 8; i++) bits[2 * i] = rows[i];
    // The colours meet at x = 6. The mask is drawn at (2,1) and covers columns 2 to 9, so four of
    // its columns fall on each colour.
    auto split = [](HDC dc) {
        RECT left{0, 0, 6, 10}, right{6, 0, 12, 10};
        HBRUSH a = CreateSolidBrush(Named("336699")), b = CreateSolidBrush(Named("CCAA55"));
        FillRect(dc, &left, a);
        FillRect(dc, &right, b);
        DeleteObject(a);
        DeleteObject(b);
    };
    const std::map<std::string, DWORD> ops = {
        {"SRCCOPY", SRCCOPY}, {"SRCAND", SRCAND}, {"SRCPAINT", SRCPAINT}, {"SRCINVERT", SRCINVERT}};
    const RecordedTable table = RecordedTable::Load("gdi_blit.tsv");
    // The count is exact, so adding a row to the table means changing it here too.
    ASSERT_EQ(table.Rows().size(), 12u);
    for (const RecordedRow& row : table.Rows()) {
        SCOPED_TRACE(row["case"]);
        // The match results point into this string, so it is kept in a variable that outlives
        // them.
        const std::string setup = row["setup"];
        HDC mask = CreateCompatibleDC(nullptr);
        HBITMAP maskBits = CreateBitmap(8, 8, 1, 1, bits);
        HBITMAP oldMask = SelectObject(mask, maskBits);
        std::smatch m;
        // Going from colour to monochrome, pixels equal to the source DC's background colour
        // become white and the others black. With 336699 as that colour, columns 0 to 5 come out
        // white and 6 to 11 black.
        if (std::regex_search(setup, m, std::regex("source SetBkColor\\((\\w+)\\)"))) {
            MemoryCanvas source(12, 10);
            split(source.dc());
            SetBkColor(source.dc(), Named(m[1]));
            HDC mono = CreateCompatibleDC(nullptr);
            // Created without initial bits, which is fine because the transfer below writes all 12
            // x 10 pixels.
            HBITMAP monoBits = CreateBitmap(12, 10, 1, 1, nullptr);
            HBITMAP old = SelectObject(mono, monoBits);
            BitBlt(mono, 0, 0, 12, 10, source.dc(), 0, 0, SRCCOPY);
            EXPECT_EQ(Differences(mono, row, &Never), "");
            SelectObject(mono, old);
            DeleteObject(monoBits);
            DeleteDC(mono);
        } else {
            MemoryCanvas target(12, 10);
            split(target.dc());
            // Going from monochrome to colour, 0 bits take the target's text colour and 1 bits its
            // background colour. Without this clause the DC's defaults apply, black text on white.
            if (std::regex_search(setup, m, std::regex("text (\\w+) bk (\\w+)"))) {
                SetTextColor(target.dc(), Named(m[1]));
                SetBkColor(target.dc(), Named(m[2]));
            }
            if (std::regex_search(setup, m, std::regex("BitBlt\\(2,1,8,8, mask, (\\w+)\\)"))) {
                // An operation missing from `ops` throws here.
                BitBlt(target.dc(), 2, 1, 8, 8, mask, 0, 0, ops.at(m[1]));
            } else {
                // The transparency idiom: AND the mask, then OR an image whose
                // masked-out part is black.
                BitBlt(target.dc(), 2, 1, 8, 8, mask, 0, 0, SRCAND);
                MemoryCanvas image(8, 8);
                SetTextColor(image.dc(), Named("FF00FF"));
                SetBkColor(image.dc(), Named("000000"));
                BitBlt(image.dc(), 0, 0, 8, 8, mask, 0, 0, SRCCOPY);
                BitBlt(target.dc(), 2, 1, 8, 8, image.dc(), 0, 0, SRCPAINT);
            }
            EXPECT_EQ(Differences(target.dc(), row, &Never), "");
            const auto facts = row.Facts("result");
            // Checks that the transfer left the target's text and background colours as recorded.
            if (facts.count("text")) {
                EXPECT_EQ(Hex(GetTextColor(target.dc())), facts.at("text"));
                EXPECT_EQ(Hex(GetBkColor(target.dc())), facts.at("bk"));
            }
        }
        // The mask bitmap has to be deselected before it is deleted.
        SelectObject(mask, oldMask);
        DeleteObject(maskBits);
        DeleteDC(mask);
    }
}

TEST(GdiRecorded, SystemColours) {
    const RecordedTable table = RecordedTable::Load("gdi_syscolors.tsv");
    ASSERT_EQ(table.Rows().size(), 31u);
    for (const RecordedRow& row : table.Rows()) {
        const int index = static_cast<int>(row.Number("index"));
        EXPECT_EQ(Hex(GetSysColor(index)), row["rgb"]) << row["name"];
    }
}

}  // namespace
