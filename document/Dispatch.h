#pragma once
// The sink to which the tree edits report their changes.
class CMenuProject;

class CBaseDispatch {
public:
    virtual ~CBaseDispatch() = default;

    virtual void ElementTextChanged(int id) = 0;
    virtual void ElementPropertyChanged(int id) = 0;
    virtual void ElementRemoved(int id, int parent, int position) = 0;
    virtual void ElementMoved(int id) = 0;
};

// The document's sink: bound to its project, it ignores every notification.
class CCommandDispatch : public CBaseDispatch {
public:
    explicit CCommandDispatch(CMenuProject* project) : project_(project) {}

    void ElementTextChanged(int) override {}
    void ElementPropertyChanged(int) override {}
    void ElementRemoved(int, int, int) override {}
    void ElementMoved(int) override {}

    CMenuProject* GetProject() const { return project_; }

private:
    CMenuProject* project_;
};
