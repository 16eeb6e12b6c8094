/*
 * Keeps a bounded list of edit records in which current_ marks the record that new work joins or
 * follows. New work first tries to fold into that record; failing that, a record is filled or made
 * and handed to Append, which discards what lies after the current one, holds the length to the
 * limit and moves current_ to the end. Records of two kinds that fall off the front wait in
 * spares_ for the next AddInsert or AddSetProperty. An iterator equal to records_.end() stands for
 * no current record, so each place that swaps or clears the list resets current_.
 */
#include "document/UndoManager.h"

#include <iterator>

#include "platform/profile/Profile.h"

void CUndoManager::Add(std::unique_ptr<CCommandAction> record) {
    if (!enabled_ || !record)
        return;
    // A merged record is not stored; it is freed when this call returns.
    if (TryMerge(*record))
        return;
    Append(std::move(record));
}

void CUndoManager::AddInsert(bool startsStep, int parent, int position, const CItemData& data, int id) {
    if (!enabled_)
        return;
    // Moving the spare out empties its slot, so a record dropped later can take it.
    std::unique_ptr<CCommandAction> holder = std::move(spares_[CCommandAction::Add]);
    if (auto* record = static_cast<CAddCommandAction*>(holder.get())) {
        // A spare still holds its former values, so every field except kind has to be assigned
        // here.
        record->startsStep = startsStep ? 1 : 0;
        record->parent = parent;
        record->position = position;
        record->data = data;
        record->id = id;
    } else {
        holder = std::make_unique<CAddCommandAction>(startsStep, parent, position, data, id);
    }
    Append(std::move(holder));
}

void CUndoManager::AddSetProperty(bool startsStep, const CString& name, const CString& oldValue,
                                  const CString& newValue, int id) {
    if (!enabled_)
        return;
    if (CSetPropertyCommandAction* current = MergeTarget(startsStep, CCommandAction::SetProperty, id, name)) {
        // Only newValue changes: A to B followed by B to C becomes one record from A to C.
        current->newValue = newValue;
        return;
    }
    std::unique_ptr<CCommandAction> holder = std::move(spares_[CCommandAction::SetProperty]);
    if (auto* record = static_cast<CSetPropertyCommandAction*>(holder.get())) {
        record->startsStep = startsStep ? 1 : 0;
        record->name = name;
        record->oldValue = oldValue;
        record->newValue = newValue;
        record->id = id;
    } else {
        holder = std::make_unique<CSetPropertyCommandAction>(startsStep, name, oldValue, newValue, id);
    }
    Append(std::move(holder));
}

CSetPropertyCommandAction* CUndoManager::MergeTarget(bool startsStep, int kind, int id,
                                                     const CString& name) const {
    // A record that continues a step stays separate, so a merge needs startsStep as well as a
    // current record.
    if (!startsStep || current_ == records_.end())
        return nullptr;
    if (kind != CCommandAction::SetProperty || (*current_)->kind != CCommandAction::SetProperty)
        return nullptr;
    // The kind test above is what makes this cast valid.
    auto* current = static_cast<CSetPropertyCommandAction*>(current_->get());
    if (id != current->id || name != current->name)
        return nullptr;
    return current;
}

bool CUndoManager::TryMerge(const CCommandAction& record) {
    if (record.startsStep != 1 || record.kind != CCommandAction::SetProperty)
        return false;
    auto* added = static_cast<const CSetPropertyCommandAction*>(&record);
    CSetPropertyCommandAction* current = MergeTarget(true, record.kind, added->id, added->name);
    if (!current)
        return false;
    current->newValue = added->newValue;
    return true;
}

void CUndoManager::Append(std::unique_ptr<CCommandAction> record) {
    // std::next may not be applied to end(), so without a current record the whole list goes.
    Records::iterator keepUntil = current_ == records_.end() ? records_.begin() : std::next(current_);
    records_.erase(keepUntil, records_.end());
    // The trim after the insertion, decided first: when it would drop the
    // oldest record, that record's node carries the new one to the end and the
    // old record is kept to be filled again. The new record is current then,
    // and the oldest is never current in a history this long.
    const size_t size = records_.size() + 1;
    // With a limit of 200 and 200 records kept, size is 201 and the oldest is replaced. One record
    // leaves per append, so after the limit is lowered the length stays level here instead of
    // shrinking.
    if (size > static_cast<size_t>(kMinLimit) && static_cast<long long>(size) > GetLimit()) {
        std::unique_ptr<CCommandAction> dropped = std::move(records_.front());
        records_.front() = std::move(record);
        // Splicing relinks the node without allocating or copying.
        records_.splice(records_.end(), records_, records_.begin());
        current_ = std::prev(records_.end());
        // Only the kinds that AddInsert and AddSetProperty fill.
        const int kind = dropped->kind;
        // The kind is tested before it serves as an index. If the slot is already taken, the
        // dropped record is freed on return.
        if ((kind == CCommandAction::Add || kind == CCommandAction::SetProperty) && !spares_[kind])
            spares_[kind] = std::move(dropped);
        return;
    }
    current_ = records_.insert(records_.end(), std::move(record));
}

int CUndoManager::GetLimit() {
    // Read on every call, so a changed profile takes effect at once.
    static const platform::ProfileIntKey& undoSize = *new platform::ProfileIntKey("Settings", "UndoSize", 200);
    // A stored 3 gives 10, as do zero and negative values.
    int limit = undoSize.Get();
    return limit < kMinLimit ? kMinLimit : limit;
}

void CUndoManager::Trim() {
    // No limit is below the minimum, so a short history needs no profile read.
    if (records_.size() <= static_cast<size_t>(kMinLimit) ||
        static_cast<long long>(records_.size()) <= GetLimit())
        return;
    // The current record is never dropped, which keeps current_ valid.
    if (records_.begin() == current_)
        return;
    records_.pop_front();
}

CUndoManager::Records CUndoManager::TakeRecords() {
    Records taken;
    taken.swap(records_);
    // After a swap, iterators follow their elements into the other list, so current_ would
    // otherwise point into taken.
    current_ = records_.end();
    return taken;
}

void CUndoManager::Clear() {
    records_.clear();
    current_ = records_.end();
    // Spares hold old element data too, so they are released with the history.
    for (auto& spare : spares_)
        spare.reset();
}

// The history keeps ownership; the pointer is good only while that record stays in it.
const CCommandAction* CUndoManager::GetCurrent() const {
    return current_ == records_.end() ? nullptr : current_->get();
}
