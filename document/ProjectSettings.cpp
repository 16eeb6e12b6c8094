/*
 * Defines the fields of the 'w' record as one table that gives each key its kind, its default and
 * its storage rule. The table is built once and shared by all records: the constructor hands it to
 * the base class and then fills in the defaults from it. Int and text keys advance by 4, list and
 * pair keys by 28, so list 8 is followed by 36. The storage rules must agree with the field order
 * in ProjectSettingsArchive.cpp.
 */
#include "document/ProjectSettings.h"

#include "document/FieldTableRows.h"

using namespace FieldTableRows;

namespace {

SettingsFieldTable BuildTable() {
    SettingsFieldTable t('w');
    t.Text(0, "", Q());
    t.Text(4, "", Q(30001));  // output folder
    t.List(8, {}, Q());
    t.List(36, {}, Q());
    t.List(64, {}, Q());
    t.List(92, {}, Q(30001));
    t.Int(120, 1, Q());
    t.Int(124, 1, Q(30002));
    t.Int(128, 1, MQ());      // structure import: 0 updates earlier items
    t.Int(132, 0, Q(30000));  // structure import: sort by text
    t.Pairs(136, {}, Q(30001));
    t.Int(164, 0, None());
    t.Text(168, "", Q(30003));  // last imported structure file
    t.Text(172, "", Q(30004));  // its stylesheet
    t.Text(176, "", M());
    t.Int(180, 1, M());
    t.Int(184, 3, M());
    t.Int(188, 0, Q(30006));
    t.Int(192, 0, Q(30002));
    t.Int(196, 1, M());
    t.Int(200, 0, MQ(30008));
    t.Int({204, 208}, 1, M());
    t.Int(212, 0, Q(30001));
    t.Int(216, 1, Q(30001));
    t.Int(220, 20, Q(30001));
    t.Int(224, 3, Q(30001));
    t.Int(228, 1, Q(30001));
    t.Int({232, 236}, 0, Q(30001));
    t.Int(240, 0, Q(30003));
    t.Int(244, 0, Q(30004));
    t.Int(248, 1, Q(30004));
    t.Int(252, 1, Q(30006));
    t.Text(256, "htm; html; asp; jsp; php; shtm; shtml; ehtml; cfm; stm; php3; php4; aspx; nsf; ", Q(30004));
    t.List(260, {}, Q(30004));
    t.Int({288, 292}, 1, Q(30004));
    t.Int(296, 0, Q(30004));
    t.Text(300, "", Q(30006));
    t.Int({304, 308}, 0, Q(30003));
    t.Int(312, 2, Q(30005));
    t.Int(316, -1, None());
    // With this default a new record stores the marker block; loading a record without the block
    // sets the field to 0.
    t.Int(320, 1, M());  // 1, 2 or 3 writes the marker block
    t.Int(324, 8, Q(30007));
    t.Int(328, 0, None());
    // The two keys have to cover 336 as well: the archive stores it as a text, and no other row
    // names it.
    t.Text({332, 340}, "", Q(30009));
    t.Text(344, "", Q(30009));  // stored only while 372 is not 0
    t.Int(348, 21, Q(30009));
    t.Text({352, 356}, "", Q(30009));
    t.Int({360, 364}, 0, Q(30009));
    t.Text(368, "", Q(30009));
    t.Int(372, 1, Q(30009));
    t.Int({376, 380}, 0, Q(30009));
    t.List(384, {}, None());  // index page names, kept equal to 'g' 1724
    t.Text(412, "txt; ", Q(30010));
    t.List(416, {}, None());
    t.List(444, {}, None());
    t.List(472, {}, None());
    t.List(500, {"PHPSESSID"}, None());
    t.Int(528, 0, None());
    t.List(532, {}, None());
    t.List(560, {}, None());
    t.List(588, {}, None());
    t.KeepOnDefaults(588);
    t.Int(616, 0, None());
    t.Finish();
    return t;
}

}  // namespace

const SettingsFieldTable& CProjectSettings::Table() {
    // Built on the first call, so a record created during static initialisation still finds a
    // finished table.
    static const SettingsFieldTable table = BuildTable();
    return table;
}

CProjectSettings::CProjectSettings() : SettingsValues(Table()) { ApplyDefaults(true); }

void CProjectSettings::SetDefaults() { ApplyDefaults(false); }
