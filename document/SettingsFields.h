#pragma once
// The field tables of the two settings records: every field is named by its
// key number and described once as data {key, kind, default, storage}; the
// values live in a SettingsValues store with typed access by key.
#include <string>
#include <utility>
#include <vector>

#include "document/TemplateItems.h"
#include "foundation/Exception.h"
#include "foundation/StrList.h"

enum class FieldKind {
    Int,
    Text,
    TextList,
    PairList,
    SearchBoxItems,
    ResultFormatItems,
    ResultOverviewItems,
};

// Where a field is kept between sessions.
enum class FieldStorage {
    Archive,           // the record archive, from sinceVersion on
    Marker,            // the marker block at the start of the 'w' archive
    MarkerAndArchive,  // both
    ProjectFile,       // the project's second entry
    Memory,            // not stored
};

struct FieldInfo {
    int key = 0;
    FieldKind kind = FieldKind::Int;
    FieldStorage storage = FieldStorage::Memory;
    int sinceVersion = 0;  // archive version that first holds the field; 0: every version
    int intDefault = 0;
    const char* textDefault = "";
    std::vector<const char*> listDefault;                      // text lists
    std::vector<std::pair<const char*, const char*>> pairDefault;  // pair lists
    bool keptByDefaults = false;  // SetDefaults leaves it alone (set at construction only)
    int slot = 0;                 // index among the record's fields of its kind
};

// The storage column of a table row: where, and from which version on.
struct StorageRule {
    FieldStorage storage;
    int sinceVersion;
};

// Every fourth key from first to last, as the tables' range rows mean.
struct KeyRange {
    KeyRange(int key) : first(key), last(key) {}
    KeyRange(int first, int last) : first(first), last(last) {}
    int first;
    int last;
};

class SettingsFieldTable {
public:
    LINTARO_EXCEPTION("Settings");

    explicit SettingsFieldTable(char letter) : letter_(letter) {}

    void Int(KeyRange keys, int value, StorageRule storage);
    void Text(KeyRange keys, const char* value, StorageRule storage);
    void List(int key, std::vector<const char*> value, StorageRule storage);
    void Pairs(int key, std::vector<std::pair<const char*, const char*>> value, StorageRule storage);
    void Items(int key, FieldKind kind, StorageRule storage);
    // Marks a field as one that SetDefaults does not reset.
    void KeepOnDefaults(int key);
    // Room for that many fields before the first is added.
    void Reserve(size_t count) { fields_.reserve(count); }
    // Sorts the fields by key and indexes them; call once after the last field.
    void Finish();

    char Letter() const { return letter_; }
    // Fields in ascending key order.
    const std::vector<FieldInfo>& Fields() const { return fields_; }
    // Null when no field has the key.
    const FieldInfo* Find(int key) const;
    // The field of that key and kind, or throws Exception.
    const FieldInfo& Get(int key, FieldKind kind) const;
    int Count(FieldKind kind) const { return counts_[static_cast<int>(kind)]; }

private:
    FieldInfo& Add(int key, FieldKind kind, StorageRule storage);

    char letter_;
    std::vector<FieldInfo> fields_;
    std::vector<int> indexByKey_;  // key / 4 -> index into fields_, or -1
    int counts_[7] = {};
};

const char* FieldKindName(FieldKind kind);

// The values of one record, laid out by its table. Copies are deep.
class SettingsValues {
public:
    explicit SettingsValues(const SettingsFieldTable& table);

    const SettingsFieldTable& Table() const { return *table_; }

    int& Int(int key) { return ints_[Slot(key, FieldKind::Int)]; }
    int Int(int key) const { return ints_[Slot(key, FieldKind::Int)]; }
    CString& Text(int key) { return texts_[Slot(key, FieldKind::Text)]; }
    const CString& Text(int key) const { return texts_[Slot(key, FieldKind::Text)]; }
    StrList& List(int key) { return lists_[Slot(key, FieldKind::TextList)]; }
    const StrList& List(int key) const { return lists_[Slot(key, FieldKind::TextList)]; }
    StrPairList& Pairs(int key) { return pairs_[Slot(key, FieldKind::PairList)]; }
    const StrPairList& Pairs(int key) const { return pairs_[Slot(key, FieldKind::PairList)]; }
    CSearchBoxItemList& SearchBoxItems(int key) { return searchBox_[Slot(key, FieldKind::SearchBoxItems)]; }
    const CSearchBoxItemList& SearchBoxItems(int key) const {
        return searchBox_[Slot(key, FieldKind::SearchBoxItems)];
    }
    CResultFormatItemList& ResultFormatItems(int key) {
        return resultFormat_[Slot(key, FieldKind::ResultFormatItems)];
    }
    const CResultFormatItemList& ResultFormatItems(int key) const {
        return resultFormat_[Slot(key, FieldKind::ResultFormatItems)];
    }
    CResultOverviewItemList& ResultOverviewItems(int key) {
        return resultOverview_[Slot(key, FieldKind::ResultOverviewItems)];
    }
    const CResultOverviewItemList& ResultOverviewItems(int key) const {
        return resultOverview_[Slot(key, FieldKind::ResultOverviewItems)];
    }

    // Gives the int, text, text-list and pair-list fields their table defaults
    // (lists are emptied first). Item lists are the record's own business.
    // With construction false, the fields kept by SetDefaults are skipped.
    void ApplyDefaults(bool construction);

private:
    size_t Slot(int key, FieldKind kind) const {
        return static_cast<size_t>(table_->Get(key, kind).slot);
    }

    const SettingsFieldTable* table_;
    std::vector<int> ints_;
    std::vector<CString> texts_;
    std::vector<StrList> lists_;
    std::vector<StrPairList> pairs_;
    std::vector<CSearchBoxItemList> searchBox_;
    std::vector<CResultFormatItemList> resultFormat_;
    std::vector<CResultOverviewItemList> resultOverview_;
};
