#include "document/UndoManager.h"

#include "platform/profile/Profile.h"

void CUndoManager::Add(std::unique_ptr<CCommandAction> record) {
    if (!enabled_ || !record)
        return;
    if (TryMerge(*record))
        return;
    Records::iterator keepUntil = current_ == records_.end() ? records_.begin() : std::next(current_);
    records_.erase(keepUntil, records_.end());
    current_ = records_.insert(records_.end(), std::move(record));
    Trim();
}

bool CUndoManager::TryMerge(const CCommandAction& record) {
    if (record.startsStep != 1 || current_ == records_.end())
        return false;
    if (record.kind != CCommandAction::SetProperty || (*current_)->kind != CCommandAction::SetProperty)
        return false;
    auto* added = static_cast<const CSetPropertyCommandAction*>(&record);
    auto* current = static_cast<CSetPropertyCommandAction*>(current_->get());
    if (added->id != current->id || added->name != current->name)
        return false;
    current->newValue = added->newValue;
    return true;
}

int CUndoManager::GetLimit() {
    // Read on every call, so a changed profile takes effect at once.
    int limit = platform::GetProfileIntA("Settings", "UndoSize", 200);
    return limit < kMinLimit ? kMinLimit : limit;
}

void CUndoManager::Trim() {
    // No limit is below the minimum, so a short history needs no profile read.
    if (records_.size() <= static_cast<size_t>(kMinLimit) ||
        static_cast<long long>(records_.size()) <= GetLimit())
        return;
    if (records_.begin() == current_)
        return;
    records_.pop_front();
}

CUndoManager::Records CUndoManager::TakeRecords() {
    Records taken;
    taken.swap(records_);
    current_ = records_.end();
    return taken;
}

void CUndoManager::Clear() {
    records_.clear();
    current_ = records_.end();
}

const CCommandAction* CUndoManager::GetCurrent() const {
    return current_ == records_.end() ? nullptr : current_->get();
}
