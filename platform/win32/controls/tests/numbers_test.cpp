// The controls' message, notification, style and flag numbers against the
// SDK headers' (recorded from the probe); the track bar's messages lie in
// WM_USER..WM_USER+31, which callers pass on to it as a block.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/win32/tests/RecordedTable.h"
#include "platform/win32/controls/DateTime.h"
#include "platform/win32/controls/Edit.h"
#include "platform/win32/controls/HotKey.h"
#include "platform/win32/controls/ListBox.h"
#include "platform/win32/controls/MonthCal.h"
#include "platform/win32/controls/TrackBar.h"
#include "platform/win32/controls/UpDown.h"

using platform::win32::recorded::RecordedTable;

namespace {

// Notification codes and GDT_ERROR are unsigned here and negative in the table.
#define N(name) {#name, static_cast<long long>(static_cast<int>(name))}

// Looks up the recorded row for each constant by the constant's own spelling and compares its
// decimal column with the value compiled in from the controls' headers. A name in the list
// therefore needs a row of exactly that name in the table. The second half checks no recorded
// numbers: it holds the track bar's messages inside the block that callers forward by range. The
// checks are EXPECTs, so a single run reports all the mismatches.
TEST(ControlNumbers, AreThePublishedOnes) {
    const RecordedTable table = RecordedTable::Load("ctl_numbers.tsv");
    // N makes the lookup key and the value from one token, so the two cannot drift apart. Its
    // inner cast to int does the sign work: an unsigned 0xFFFFFFFF becomes -1, while widening it
    // straight to long long would give 4294967295 and miss the table's negative number.
    const std::vector<std::pair<std::string, long long>> ours = {
        N(LB_ADDSTRING),
        N(LB_RESETCONTENT),
        N(LB_SETCURSEL),
        N(LB_GETCURSEL),
        N(LB_GETTEXT),
        N(LB_GETTEXTLEN),
        N(LB_GETCOUNT),
        N(LB_FINDSTRING),
        N(LB_FINDSTRINGEXACT),
        N(LB_GETITEMHEIGHT),
        N(LB_SETITEMHEIGHT),
        N(LB_ITEMFROMPOINT),
        N(LB_GETTOPINDEX),
        N(LB_SETTOPINDEX),
        N(LB_ERR),
        N(LBN_SELCHANGE),
        N(LBN_DBLCLK),
        N(EM_GETSEL),
        N(EM_SETSEL),
        N(EM_GETRECT),
        N(EM_SCROLLCARET),
        N(EM_SETPASSWORDCHAR),
        N(EM_EMPTYUNDOBUFFER),
        N(EM_SETMARGINS),
        N(EM_GETMARGINS),
        N(EM_POSFROMCHAR),
        N(EC_LEFTMARGIN),
        N(EC_RIGHTMARGIN),
        N(EC_USEFONTINFO),
        N(EN_CHANGE),
        N(UDM_SETRANGE),
        N(UDM_GETRANGE),
        N(UDM_SETPOS),
        N(UDM_GETPOS),
        N(UDM_SETRANGE32),
        N(UDM_GETRANGE32),
        N(UDM_SETPOS32),
        N(UDM_GETPOS32),
        N(UDN_DELTAPOS),
        N(UDS_ARROWKEYS),
        N(UDS_HORZ),
        N(TBM_GETPOS),
        N(TBM_GETRANGEMIN),
        N(TBM_GETRANGEMAX),
        N(TBM_SETPOS),
        N(TBM_SETRANGE),
        N(TBM_SETRANGEMIN),
        N(TBM_SETRANGEMAX),
        N(TBM_SETPAGESIZE),
        N(TBM_GETPAGESIZE),
        N(TBM_SETLINESIZE),
        N(TBM_GETLINESIZE),
        N(TBM_GETTHUMBRECT),
        N(TBM_GETCHANNELRECT),
        N(TBS_HORZ),
        N(TBS_BOTH),
        N(TBS_NOTICKS),
        N(TB_LINEUP),
        N(TB_LINEDOWN),
        N(TB_PAGEUP),
        N(TB_PAGEDOWN),
        N(TB_THUMBPOSITION),
        N(TB_THUMBTRACK),
        N(TB_TOP),
        N(TB_BOTTOM),
        N(TB_ENDTRACK),
        N(HKM_SETHOTKEY),
        N(HKM_GETHOTKEY),
        N(HOTKEYF_SHIFT),
        N(HOTKEYF_CONTROL),
        N(HOTKEYF_ALT),
        N(HOTKEYF_EXT),
        N(DTM_GETSYSTEMTIME),
        N(DTM_SETSYSTEMTIME),
        N(DTM_GETMONTHCAL),
        N(DTM_SETFORMATA),
        N(DTN_DATETIMECHANGE),
        N(DTN_DROPDOWN),
        N(DTN_CLOSEUP),
        N(DTS_SHORTDATEFORMAT),
        N(DTS_LONGDATEFORMAT),
        N(DTS_TIMEFORMAT),
        N(DTS_SHOWNONE),
        N(DTS_UPDOWN),
        N(GDT_VALID),
        N(GDT_NONE),
        N(GDT_ERROR),
        N(MCM_GETCURSEL),
        N(MCM_SETCURSEL),
        N(MCN_SELCHANGE),
        N(MCN_SELECT),
        N(NM_SETFOCUS),
        N(NM_KILLFOCUS),
        N(WM_NOTIFY),
        N(WM_USER),
    };
    // The name is streamed after the comparison because a failure would otherwise show two bare
    // numbers without telling which constant is wrong.
    for (const auto& [name, value] : ours) EXPECT_EQ(table.One("name", name).Number("decimal"), value) << name;
    // This list is written out apart from the one above, so a new TBM_ message has to be added in
    // both places to have its number and its block checked. The braces form an initializer_list,
    // which needs one common type for all the constants in it.
    for (UINT message : {TBM_GETPOS, TBM_GETRANGEMIN, TBM_GETRANGEMAX, TBM_SETPOS, TBM_SETRANGE, TBM_SETRANGEMIN, TBM_SETRANGEMAX, TBM_SETPAGESIZE, TBM_GETPAGESIZE, TBM_SETLINESIZE, TBM_GETLINESIZE, TBM_GETTHUMBRECT, TBM_GETCHANNELRECT}) {
        // With WM_USER at 1024 the block runs from 1024 to 1055, both ends included. The casts
        // keep both sides unsigned.
        EXPECT_GE(message, static_cast<UINT>(WM_USER));
        EXPECT_LE(message, static_cast<UINT>(WM_USER + 31));
    }
}

}  // namespace
