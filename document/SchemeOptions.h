#pragma once
// The catalogue of scheme options: the tree of every skin setting with its
// defaults (contents in OptionCatalogue.cpp).
#include "document/SchemeOption.h"

namespace Document {

class SchemeOptions {
public:
    // Empty: an unnamed root without children, both pointers null.
    SchemeOptions();
    SchemeOptions(const SchemeOptions&) = delete;
    SchemeOptions& operator=(const SchemeOptions&) = delete;

    // Replaces the whole tree by a fresh one holding the defaults; options
    // still held elsewhere stay alive.
    void Build();
    // The visitor sees the top-level groups in order.
    void Accept(SchemeOptionVisitor& visitor) { root_.AcceptChildren(visitor); }

    SchemeOption& GetRoot() { return root_; }
    const SchemeOption& GetRoot() const { return root_; }
    SchemeOptionEnum* GetOrientationOption() const { return orientation_; }
    SchemeNameOption* GetNameOption() const { return name_; }

private:
    SchemeOptionEnum* orientation_ = nullptr;
    SchemeNameOption* name_ = nullptr;
    SchemeOption root_;
};

}  // namespace Document
