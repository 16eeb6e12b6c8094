/*
 * Describes the fields of a settings record as table rows and stores the values laid out by that
 * table. Rows are added first; Finish then sorts them, builds the key index and gives each field a
 * slot within its kind. A values object sizes one vector per kind from the finished table, and
 * each typed access goes from key to field to slot. ApplyDefaults walks the same rows to fill the
 * vectors.
 */
#include "document/SettingsFields.h"

#include <algorithm>

// The returned reference holds only until the next Add, since push_back may move the fields;
// callers set the default through it at once.
FieldInfo& SettingsFieldTable::Add(int key, FieldKind kind, StorageRule storage) {
    FieldInfo info;
    info.key = key;
    info.kind = kind;
    info.storage = storage.storage;
    info.sinceVersion = storage.sinceVersion;
    fields_.push_back(std::move(info));
    return fields_.back();
}

void SettingsFieldTable::Int(KeyRange keys, int value, StorageRule storage) {
    // A range of 2000 to 2012 adds the four keys 2000, 2004, 2008 and 2012; a single key is a
    // range with equal ends and adds one.
    for (int key = keys.first; key <= keys.last; key += 4)
        Add(key, FieldKind::Int, storage).intDefault = value;
}

// Only the pointer to the default text is kept, so it must outlive the table, as a string literal
// does.
void SettingsFieldTable::Text(KeyRange keys, const char* value, StorageRule storage) {
    for (int key = keys.first; key <= keys.last; key += 4)
        Add(key, FieldKind::Text, storage).textDefault = value;
}

void SettingsFieldTable::List(int key, std::vector<const char*> value, StorageRule storage) {
    Add(key, FieldKind::TextList, storage).listDefault = std::move(value);
}

void SettingsFieldTable::Pairs(int key, std::vector<std::pair<const char*, const char*>> value,
                               StorageRule storage) {
    Add(key, FieldKind::PairList, storage).pairDefault = std::move(value);
}

void SettingsFieldTable::Items(int key, FieldKind kind, StorageRule storage) { Add(key, kind, storage); }

// Searches by key rather than through the index, so it works before Finish too. An unknown key
// changes nothing.
void SettingsFieldTable::KeepOnDefaults(int key) {
    for (FieldInfo& f : fields_)
        if (f.key == key)
            f.keptByDefaults = true;
}

void SettingsFieldTable::Finish() {
    std::sort(fields_.begin(), fields_.end(),
              [](const FieldInfo& a, const FieldInfo& b) { return a.key < b.key; });
    // After the sort the last key is the largest. One cell per multiple of four is enough: a
    // largest key of 2000 needs 501 cells.
    int maxKey = fields_.empty() ? 0 : fields_.back().key;
    indexByKey_.assign(static_cast<size_t>(maxKey / 4 + 1), -1);
    std::fill(std::begin(counts_), std::end(counts_), 0);
    for (size_t i = 0; i < fields_.size(); ++i) {
        FieldInfo& f = fields_[i];
        if (f.key < 0 || f.key % 4 != 0 || indexByKey_[static_cast<size_t>(f.key / 4)] != -1)
            throw Exception(Utils::FormatMessage("bad or repeated key %1% in record '%2%'", f.key, letter_));
        indexByKey_[static_cast<size_t>(f.key / 4)] = static_cast<int>(i);
        // Slots count up separately for each kind in key order: int keys 4 and 12 get slots 0 and
        // 1, a text key 8 between them gets text slot 0. A new kind needs a larger counts_ array.
        f.slot = counts_[static_cast<int>(f.kind)]++;
    }
}

const FieldInfo* SettingsFieldTable::Find(int key) const {
    // Without the test for multiples of four, key 2002 would land in the cell of key 2000. Before
    // Finish the index is empty, so every lookup gives null.
    if (key < 0 || key % 4 != 0 || static_cast<size_t>(key / 4) >= indexByKey_.size())
        return nullptr;
    int index = indexByKey_[static_cast<size_t>(key / 4)];
    return index < 0 ? nullptr : &fields_[static_cast<size_t>(index)];
}

const FieldInfo& SettingsFieldTable::Get(int key, FieldKind kind) const {
    const FieldInfo* f = Find(key);
    // The kind must match because a slot only has meaning within the vector of its own kind.
    if (!f || f->kind != kind)
        throw Exception(Utils::FormatMessage("no %1% field with key %2% in record '%3%'", FieldKindName(kind),
                                             key, letter_));
    return *f;
}

const char* FieldKindName(FieldKind kind) {
    switch (kind) {
    case FieldKind::Int: return "int";
    case FieldKind::Text: return "text";
    case FieldKind::TextList: return "text list";
    case FieldKind::PairList: return "pair list";
    case FieldKind::SearchBoxItems: return "search-box item list";
    case FieldKind::ResultFormatItems: return "result-format item list";
    case FieldKind::ResultOverviewItems: return "result-overview item list";
    }
    return "unknown";
}

// The table must be finished first, as Finish sets the counts, and must outlive this object, which
// keeps only its address. Ints start at 0 and the rest empty until ApplyDefaults runs.
SettingsValues::SettingsValues(const SettingsFieldTable& table)
    : table_(&table),
      ints_(static_cast<size_t>(table.Count(FieldKind::Int))),
      texts_(static_cast<size_t>(table.Count(FieldKind::Text))),
      lists_(static_cast<size_t>(table.Count(FieldKind::TextList))),
      pairs_(static_cast<size_t>(table.Count(FieldKind::PairList))),
      searchBox_(static_cast<size_t>(table.Count(FieldKind::SearchBoxItems))),
      resultFormat_(static_cast<size_t>(table.Count(FieldKind::ResultFormatItems))),
      resultOverview_(static_cast<size_t>(table.Count(FieldKind::ResultOverviewItems))) {}

void SettingsValues::ApplyDefaults(bool construction) {
    for (const FieldInfo& f : table_->Fields()) {
        if (f.keptByDefaults && !construction)
            continue;
        size_t slot = static_cast<size_t>(f.slot);
        switch (f.kind) {
        case FieldKind::Int:
            ints_[slot] = f.intDefault;
            break;
        case FieldKind::Text:
            texts_[slot] = f.textDefault;
            break;
        case FieldKind::TextList:
            lists_[slot].RemoveAll();
            for (const char* s : f.listDefault)
                lists_[slot].AddTail(s);
            break;
        case FieldKind::PairList:
            pairs_[slot].RemoveAll();
            for (const auto& p : f.pairDefault)
                pairs_[slot].AddTail(StrPair(p.first, p.second));
            break;
        default:
            break;
        }
    }
}
