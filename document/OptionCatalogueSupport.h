/*
 * Lets the catalogue builders state an option in a single call. The typed helpers choose the
 * option class, type and key kind, and Add creates the object and hands it to the parent. Group,
 * Enum and Tuple return the new option because callers go on to fill it; the others return
 * nothing.
 */
#pragma once
// Small constructors the catalogue builders share: each creates one option,
// appends it to its parent and answers it.
#include <memory>

#include "document/SchemeOption.h"

namespace Document {
namespace OptionCatalogue {

inline SchemeOption::Key Gs(int number) { return {number, SchemeOption::KindText}; }
inline SchemeOption::Key Gi(int number) { return {number, SchemeOption::KindInt}; }

template <class Option, class... Args>
Option& Add(SchemeOption& parent, Args&&... args) {
    auto option = std::make_shared<Option>(std::forward<Args>(args)...);
    // Taken before the move, after which the pointer can no longer be relied on. The reference
    // holds only as long as the parent keeps the option.
    Option& added = *option;
    parent.AddChild(std::move(option));
    return added;
}

inline SchemeOption& Group(SchemeOption& parent, const char* name) {
    // A group only holds other options, hence the blank description and value and a key of kind
    // none.
    return Add<SchemeOption>(parent, SchemeOption::TypeGroup, name, CString(), CString(),
                             SchemeOption::Key{0, SchemeOption::KindNone});
}

inline void Text(SchemeOption& parent, const char* name, const char* description, const char* value, int gs) {
    Add<SchemeOption>(parent, SchemeOption::TypeText, name, description, value, Gs(gs));
}

inline void Color(SchemeOption& parent, const char* name, const char* description, const char* value, int gs) {
    Add<SchemeOption>(parent, SchemeOption::TypeColor, name, description, value, Gs(gs));
}

// The default comes as text, such as "50", although the key is of the integer kind.
inline void Integer(SchemeOption& parent, const char* name, const char* description, const char* value, int gi) {
    Add<SchemeOption>(parent, SchemeOption::TypeInteger, name, description, value, Gi(gi));
}

inline void Bool(SchemeOption& parent, const char* name, const char* description, bool value, int gi) {
    Add<SchemeOptionBool>(parent, name, description, value, Gi(gi));
}

inline SchemeOptionEnum& Enum(SchemeOption& parent, const char* name, const char* description, int value, int gi) {
    return Add<SchemeOptionEnum>(parent, name, description, value, Gi(gi));
}

inline SchemeOptionTuple& Tuple(SchemeOption& parent, const char* name, const char* description) {
    return Add<SchemeOptionTuple>(parent, name, description);
}

}  // namespace OptionCatalogue
}  // namespace Document
