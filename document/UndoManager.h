#pragma once
// Undo records of the element edits and the bounded history that keeps them.
// Nothing replays the history; what is kept and merged is its whole behaviour.
#include <list>
#include <memory>
#include <utility>

#include "document/ElementInfo.h"

struct CCommandAction {
    enum Kind { Add = 0, Remove = 1, Move = 2, SetProperty = 3 };

    CCommandAction(int kind, bool startsStep) : kind(kind), startsStep(startsStep ? 1 : 0) {}
    virtual ~CCommandAction() = default;

    int kind;
    // 1 on the first record of one user operation, 0 on the records continuing it.
    int startsStep;
};

struct CAddCommandAction : CCommandAction {
    CAddCommandAction(bool startsStep, int parent, int position, const CItemData& data, int id)
        : CCommandAction(Add, startsStep), parent(parent), position(position), data(data), id(id) {}
    int parent;
    int position;
    CItemData data;
    int id;
};

struct CRemoveCommandAction : CCommandAction {
    CRemoveCommandAction(bool startsStep, int parent, int position, CItemData data, int id)
        : CCommandAction(Remove, startsStep), parent(parent), position(position), data(std::move(data)),
          id(id) {}
    int parent;
    int position;
    CItemData data;
    int id;
};

struct CMoveCommandAction : CCommandAction {
    CMoveCommandAction(bool startsStep, int oldParent, int oldPosition, int newParent, int newPosition,
                       const CItemData& data, int id)
        : CCommandAction(Move, startsStep), oldParent(oldParent), oldPosition(oldPosition),
          newParent(newParent), newPosition(newPosition), data(data), id(id) {}
    int oldParent;
    int oldPosition;
    int newParent;
    // As requested, after the one-place correction within one parent; -1 and -2
    // stay as they were passed.
    int newPosition;
    CItemData data;
    int id;
};

struct CSetPropertyCommandAction : CCommandAction {
    CSetPropertyCommandAction(bool startsStep, const CString& name, const CString& oldValue,
                              const CString& newValue, int id)
        : CCommandAction(SetProperty, startsStep), name(name), oldValue(oldValue), newValue(newValue),
          id(id) {}
    // Empty for the caption.
    CString name;
    CString oldValue;
    CString newValue;
    int id;
};

class CUndoManager {
public:
    using Records = std::list<std::unique_ptr<CCommandAction>>;

    CUndoManager() { current_ = records_.end(); }
    CUndoManager(const CUndoManager&) = delete;
    CUndoManager& operator=(const CUndoManager&) = delete;

    // Takes the record: dropped while disabled or when merged into the current
    // one; otherwise it replaces the records after the current one and becomes
    // current, and the history is trimmed.
    void Add(std::unique_ptr<CCommandAction> record);
    // The same for the records of the element edits, made here: a record that
    // the history dropped is filled again instead of freed and made anew, and
    // nothing is made while recording is off.
    void AddInsert(bool startsStep, int parent, int position, const CItemData& data, int id);
    void AddSetProperty(bool startsStep, const CString& name, const CString& oldValue, const CString& newValue,
                        int id);
    // A caption or property change that starts a step folds into the current
    // record when that changed the same field of the same element.
    bool TryMerge(const CCommandAction& record);
    // Drops the oldest record while the history is over its limit, one per call.
    void Trim();
    void Clear();

    // The limit: "UndoSize" of the Windows profile, 200 when absent, at least 10.
    static int GetLimit();
    static constexpr int kMinLimit = 10;

    void Enable(bool enabled) { enabled_ = enabled ? 1 : 0; }
    bool IsEnabled() const { return enabled_ != 0; }

    const Records& GetRecords() const { return records_; }
    // Hands over every record and leaves the history empty.
    Records TakeRecords();
    // The record added last, or null.
    const CCommandAction* GetCurrent() const;

private:
    // The current record when a change of this field of this element merges into it.
    CSetPropertyCommandAction* MergeTarget(bool startsStep, int kind, int id, const CString& name) const;
    // Makes the record the current one, after the records past the old current
    // one, and trims the history.
    void Append(std::unique_ptr<CCommandAction> record);
    // The current record's place; records_.end() when there is none.
    Records::iterator current_;
    int enabled_ = 1;
    Records records_;
    // By kind: one dropped record of a kind that is filled again (Add, SetProperty).
    std::unique_ptr<CCommandAction> spares_[4];
};
