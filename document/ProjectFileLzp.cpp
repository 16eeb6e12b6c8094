// "settings.LZP": the areas and a run of fields of the 'g' record that the
// record archive does not hold.
#include "document/MenuProject.h"
#include "platform/mfc/CFile.h"

namespace {

// The reader applies this limit to three counts: the areas, one area's pairs and one area's
// element ids. It is checked before the loop that uses the count, so a damaged count word cannot
// start a huge loop. Exactly 1000 still passes.
constexpr DWORD kMaxAreaCount = 1000;

// One step of the settings run. An entry with key 0 has text false, so the reader takes it through
// the number branch, where the word is consumed but not stored.
struct LzpField {
    int key;  // 0: a constant word
    bool text;
    DWORD constant;
};
// The order here is the file format, because writer and reader both walk this table and the file
// holds no keys. It is not sorted: 3204 comes before 3196, and 3360 and 3328 close the run after
// the two constant words 4 and 0. Moving, adding or removing an entry shifts everything behind it
// in existing files.
const LzpField kLzpFields[] = {
    {2980, true, 0},  {2984, false, 0}, {2988, true, 0},  {2992, true, 0},  {2996, false, 0},
    {3000, false, 0}, {3032, false, 0}, {3036, false, 0}, {3040, false, 0}, {3044, false, 0},
    {3048, false, 0}, {3092, false, 0}, {3096, true, 0},  {3100, false, 0}, {3104, false, 0},
    {3108, true, 0},  {3112, true, 0},  {3116, true, 0},  {3140, false, 0}, {3144, false, 0},
    {3148, false, 0}, {3192, false, 0}, {3204, false, 0}, {3196, true, 0},  {3208, false, 0},
    {3212, false, 0}, {3216, false, 0}, {3304, true, 0},  {3308, false, 0}, {3312, false, 0},
    {3316, false, 0}, {3320, false, 0}, {3324, false, 0}, {3332, false, 0}, {3336, false, 0},
    {3364, false, 0}, {0, false, 4},    {0, false, 0},    {3360, false, 0}, {3328, false, 0},
};

// The field order must stay the same as in ReadArea. The values, texts, flags and reserved bytes
// have a fixed size and are written without a count; only the pairs and the element ids carry one.
void WriteArea(CArchive& ar, int key, const CAreaInfo& area) {
    ar << static_cast<DWORD>(key);
    for (DWORD value : area.values)
        ar << value;
    for (const CString& text : area.texts)
        ar << text;
    for (DWORD flag : area.flags)
        ar << flag;
    ar.Write(area.reserved, sizeof area.reserved);
    ar << static_cast<DWORD>(area.pairs.size());
    for (const auto& [first, second] : area.pairs)
        ar << first << second;
    ar << static_cast<DWORD>(area.elementIds.size());
    for (int id : area.elementIds)
        ar << static_cast<DWORD>(id);
}

// False when a count is over the limit; the area is then incomplete.
bool ReadArea(CArchive& ar, DWORD& key, CAreaInfo& area) {
    ar >> key;
    for (DWORD& value : area.values)
        ar >> value;
    for (CString& text : area.texts)
        ar >> text;
    for (DWORD& flag : area.flags)
        ar >> flag;
    ar.ReadExactly(area.reserved, sizeof area.reserved);
    DWORD pairCount = 0;
    ar >> pairCount;
    if (pairCount > kMaxAreaCount)
        return false;
    for (DWORD i = 0; i < pairCount; ++i) {
        CString first, second;
        ar >> first >> second;
        // Pairs and ids are appended, so the caller has to pass a fresh area; ReadAreas declares a
        // new one for each round.
        area.pairs.emplace_back(first, second);
    }
    DWORD idCount = 0;
    ar >> idCount;
    if (idCount > kMaxAreaCount)
        return false;
    for (DWORD i = 0; i < idCount; ++i) {
        DWORD id = 0;
        ar >> id;
        // The id travels as an unsigned word and is cast back, so -1 is stored as 0xFFFFFFFF and
        // returns as -1.
        area.elementIds.push_back(static_cast<int>(id));
    }
    return true;
}

}  // namespace

bool CMenuProject::WriteLzpFile(const CString& path, const CMenuProject& project) {
    try {
        CFile file;
        if (!file.Open(path, CFile::modeCreate | CFile::modeWrite))
            return false;
        CArchive ar(&file, CArchive::store);
        ar << DWORD(1);
        WriteAreas(ar, project);
        WriteLzpSettings(ar, project);
        // The archive is closed before the file because its buffer still has to reach the file.
        // Closing both inside the try block turns a late write error into a false result.
        ar.Close();
        file.Close();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool CMenuProject::ReadLzpFile(CFile& file, CMenuProject& project) {
    CArchive ar(&file, CArchive::load);
    DWORD ignored = 0;
    ar >> ignored;
    // The settings follow the areas directly. After a refused area list the read position no
    // longer matches the table, so the settings stay untouched.
    if (!ReadAreas(ar, project))
        return false;
    ReadLzpSettings(ar, project);
    return true;
}

void CMenuProject::WriteAreas(CArchive& ar, const CMenuProject& project) {
    // The list's name: nothing keeps one, so it is written empty.
    ar << CString();
    ar << static_cast<DWORD>(project.areas.GetCount());
    for (int i = 0; i < project.areas.GetCount(); ++i) {
        int key = 0;
        project.areas.GetKeyAt(i, key);
        WriteArea(ar, key, project.areas.GetValueAt(i));
    }
}

bool CMenuProject::ReadAreas(CArchive& ar, CMenuProject& project) {
    project.areas.RemoveAll();
    CString name;
    DWORD count = 0;
    ar >> name >> count;
    if (count > kMaxAreaCount)
        return false;
    // The areas are collected in a local dictionary and assigned only when complete. A count over
    // the limit therefore leaves the project with no areas, not with some of them.
    SimpleDictInt<CAreaInfo> areas;
    for (DWORD i = 0; i < count; ++i) {
        DWORD key = 0;
        CAreaInfo area;
        if (!ReadArea(ar, key, area))
            return false;
        areas.SetAt(static_cast<int>(key), area);
    }
    project.areas = areas;
    return true;
}

void CMenuProject::WriteLzpSettings(CArchive& ar, const CMenuProject& project) {
    const CMenuSettings& g = project.menuSettings;
    ar << DWORD(1);
    for (const LzpField& field : kLzpFields) {
        if (field.key == 0)
            ar << field.constant;
        else if (field.text)
            ar << g.Text(field.key);
        else
            ar << static_cast<DWORD>(g.Int(field.key));
    }
}

void CMenuProject::ReadLzpSettings(CArchive& ar, CMenuProject& project) {
    CMenuSettings& g = project.menuSettings;
    // A file that ends early sets the fields read so far.
    try {
        DWORD ignored = 0;
        ar >> ignored;
        for (const LzpField& field : kLzpFields) {
            if (field.text) {
                // The value is read into a local first, so a read that fails leaves this field as
                // it was.
                CString text;
                ar >> text;
                g.Text(field.key) = text;
            } else {
                DWORD value = 0;
                ar >> value;
                if (field.key != 0)
                    g.Int(field.key) = static_cast<int>(value);
            }
        }
    } catch (const std::exception&) {
    }
}
