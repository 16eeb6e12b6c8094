/*
 * Gives the menu settings record its field table and its default values. The constructor and
 * SetDefaults run the same steps: ApplyDefaults fills the fields from the table, then three
 * methods rebuild the item lists for the search box, the result format and the result overview.
 * Each of these empties its list first, so calling it again does not double the items.
 */
#include "document/MenuSettings.h"

namespace {

const char kSearchBoxStyle[] =
    "<style type='text/css'>\n<!--\n"
    ".b_normal {font-size:12px;color:#003063;font-family:Verdana,Arial,Helvetica}\n"
    "-->\n</style>";

// The class o_normal defined here is used by the span items of SetDefaultResultOverview; rename it
// in both places.
const char kOverviewStyle[] =
    "<style type='text/css'>\n<!--\n"
    "dd{margin-left:17px}\n"
    ".o_normal {font-size:12px;color:#003063;font-family:Verdana,Arial,Helvetica}\n"
    ".b{font-weight:bold}-->\n</style>";

}  // namespace

const SettingsFieldTable& CMenuSettings::Table() {
    // Built on the first call and then shared by all records for the life of the program.
    static const SettingsFieldTable table = BuildTable();
    return table;
}

CMenuSettings::CMenuSettings() : SettingsValues(Table()) {
    // The argument is the one difference from SetDefaults, which passes false and leaves field
    // 2592 as it is.
    ApplyDefaults(true);
    SetDefaultSearchBox();
    SetDefaultResultFormat();
    SetDefaultResultOverview();
}

void CMenuSettings::SetDefaults() {
    ApplyDefaults(false);
    SetDefaultSearchBox();
    SetDefaultResultFormat();
    SetDefaultResultOverview();
}

void CMenuSettings::SetDefaultSearchBox() {
    CSearchBoxItemList& list = SearchBox();
    list.RemoveAll();
    list.AddTail(CSearchBoxItem(3, kSearchBoxStyle));
    list.AddTail(CSearchBoxItem(5, "Search: "));
    list.AddTail(CSearchBoxItem(7, "20"));
    list.AddTail(CSearchBoxItem(8, "Go"));
    list.AddTail(CSearchBoxItem(1, nullptr));
    list.AddTail(CSearchBoxItem(20, "all words, any words, exact phrase", "1"));
}

void CMenuSettings::SetDefaultResultFormat() {
    CResultFormatItemList& list = ResultFormat();
    list.RemoveAll();
    // The dl opened here is closed by the last item, so items added in between must keep the
    // markup balanced.
    list.AddTail(CResultFormatItem(4, "<dl><dt>"));
    list.AddTail(CResultFormatItem(13, nullptr));
    list.AddTail(CResultFormatItem(4, ". "));
    list.AddTail(CResultFormatItem(9, "(URLEx)"));
    list.AddTail(CResultFormatItem(4, "<dd>"));
    list.AddTail(CResultFormatItem(8, "8", "15"));
    list.AddTail(CResultFormatItem(1, nullptr));
    list.AddTail(CResultFormatItem(10, nullptr));
    list.AddTail(CResultFormatItem(4, "</dl><p>"));
}

void CMenuSettings::SetDefaultResultOverview() {
    CResultOverviewItemList& list = ResultOverview();
    list.RemoveAll();
    // One row for each item, in list order, with nullptr where an item has no such text. The span
    // opened in the second row is closed in the tenth, and the one opened in the thirteenth is
    // closed in the last, so rows cannot be moved freely.
    const struct {
        int type;
        const char* first;
        const char* second;
    } items[] = {
        {3, kOverviewStyle, nullptr},
        {3, "<span class='o_normal'>", nullptr},
        {4, "Displaying results: ", nullptr},
        {10, nullptr, nullptr},
        {4, " - ", nullptr},
        {11, nullptr, nullptr},
        {4, "&nbsp;&nbsp;&nbsp;", nullptr},
        {4, "Total results: ", nullptr},
        {12, nullptr, nullptr},
        {3, "</span>", nullptr},
        {1, nullptr, nullptr},
        {6, nullptr, nullptr},
        {3, "<span class='o_normal'>", nullptr},
        {4, "Result page: ", nullptr},
        {7, "&lt;&lt;&nbsp;Previous", nullptr},
        {17, "(N)", "5"},
        {8, "Next&nbsp;&gt;&gt;", nullptr},
        {3, "</span>", nullptr},
    };
    for (const auto& item : items)
        list.AddTail(CResultOverviewItem(item.type, item.first, item.second));
}
