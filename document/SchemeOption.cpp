/*
 * Models the options of a scheme as a tree and turns each option into a "key=value" line. Groups
 * and tuples hold children, which Find reaches by a path of names; a visitor is passed in through
 * Accept and gets the call that fits the option's type. GetValue and SetValue work with the text
 * shown for an option, while ToString gives the stored form, which differs for bools and enums.
 * The exception type at the top carries an optional cause and is thrown for an option type that
 * Accept cannot handle.
 */
#include "document/SchemeOption.h"

#include <cstring>

// ---- Exception ----

Exception::Exception(const std::string& message) : std::runtime_error(message) {}

// The cause is copied, and copying flattens it, so a chain is at most one level deep however many
// exceptions were wrapped. The cause's message then already holds the full text of everything
// below it.
Exception::Exception(const std::string& message, const Exception& cause)
    : std::runtime_error(message), cause_(std::make_unique<Exception>(cause)) {}

// A thrown copy flattens the chain into its message.
Exception::Exception(const Exception& other) : std::runtime_error(other.GetFullText()) {}

Exception& Exception::operator=(const Exception& other) {
    if (this != &other) {
        std::runtime_error::operator=(std::runtime_error(other.GetFullText()));
        // The new message already includes the other's cause. An old cause left here would be
        // appended to it by GetFullText.
        cause_.reset();
    }
    return *this;
}

Exception::~Exception() = default;

// Gives this exception's own message; the text of a separate cause is added only by GetFullText.
const char* Exception::what() const noexcept { return std::runtime_error::what(); }

const std::string& Exception::GetFullText() const {
    // The text is rebuilt in a member on each call, and the result refers to that member. Copy it
    // if it must outlive this object or the next call.
    fullText_ = what();
    if (cause_) {
        fullText_ += " because of:\n";
        fullText_ += cause_->GetFullText();
    }
    return fullText_;
}

namespace Document {

// ---- SchemeOption ----

SchemeOption::SchemeOption(int type, const CString& name, const CString& description, const CString& value,
                           Key key)
    : name_(name), description_(description), value_(value), type_(type), key_(key) {}

SchemeOption::~SchemeOption() = default;

CString SchemeOption::KeyText(Key key) {
    // Text key 12 gives "gs12" and int key 7 gives "gi7"; a key of another kind gets the error
    // prefix.
    const char* prefix = key.kind == KindText ? "gs" : key.kind == KindInt ? "gi" : "!ERROR!";
    CString text;
    text.Format("%s%i", prefix, key.number);
    return text;
}

CString SchemeOption::EntryText(const CString& value) const {
    // An option without a key has no line of its own. A tuple is such an option, and its children
    // carry the keys.
    if (key_.kind == KindNone)
        return CString();
    CString text;
    text.Format("%s=%s", KeyText(key_).GetString(), value.GetString());
    return text;
}

CString SchemeOption::ToString() const { return EntryText(GetValue()); }

CString SchemeOption::GetValue() const { return value_; }

void SchemeOption::SetValue(const CString& text) { value_ = text; }

// The path starts below this option, so its own name is not part of it. An empty path finds
// nothing. The first child with a matching name decides: if the rest of the path fails there,
// later children of the same name are not tried.
SchemeOption* SchemeOption::Find(const std::vector<CString>& path) const {
    if (path.empty())
        return nullptr;
    for (const auto& child : children_) {
        if (child->name_ == path.front()) {
            if (path.size() == 1)
                return child.get();
            return child->Find(std::vector<CString>(path.begin() + 1, path.end()));
        }
    }
    return nullptr;
}

void SchemeOption::Accept(SchemeOptionVisitor& visitor) {
    switch (type_) {
    case TypeGroup: visitor.VisitGroup(*this); break;
    case TypeText: visitor.VisitText(*this); break;
    case TypeInteger: visitor.VisitInteger(*this); break;
    case TypeColor: visitor.VisitColor(*this); break;
    // Reached by a plain SchemeOption built with a bool, enum or tuple type; the classes for those
    // types have their own Accept.
    default: throw ::Exception("Unsupported SchemeOption type.");
    }
}

void SchemeOption::AddChild(std::shared_ptr<SchemeOption> child) {
    // The link to the parent is a plain pointer, while the child is shared. A child held elsewhere
    // must not use it once the parent is gone. The child must not be null.
    child->parent_ = this;
    children_.push_back(std::move(child));
}

void SchemeOption::AcceptChildren(SchemeOptionVisitor& visitor) {
    for (const auto& child : children_)
        child->Accept(visitor);
}

// ---- SchemeOptionBool ----

SchemeOptionBool::SchemeOptionBool(const CString& name, const CString& description, bool value, Key key)
    : SchemeOption(TypeBool, name, description, CString(), key) {
    SetBool(value);
}

// Any text other than "Yes", in upper or lower case, counts as false, and so does an empty one.
bool SchemeOptionBool::GetBool() const { return GetValue().CompareNoCase("Yes") == 0; }

// Stores 1 or 0 instead of the shown word, so int key 5 gives "gi5=1" when set.
CString SchemeOptionBool::ToString() const {
    CString value;
    value.Format("%d", GetBool() ? 1 : 0);
    return EntryText(value);
}

void SchemeOptionBool::Accept(SchemeOptionVisitor& visitor) { visitor.VisitBool(*this); }

// ---- SchemeOptionEnum ----

SchemeOptionEnum::SchemeOptionEnum(const CString& name, const CString& description, int value, Key key)
    : SchemeOption(TypeEnum, name, description, CString(), key), current_(value) {}

SchemeOptionEnum::~SchemeOptionEnum() = default;

CString SchemeOptionEnum::ToString() const {
    CString value;
    value.Format("%d", current_);
    return EntryText(value);
}

CString SchemeOptionEnum::GetValue() const {
    // The current number may have no entry, since the constructor takes it before any value is
    // added. The shown text is then empty, but ToString still stores the number.
    auto it = values_.find(current_);
    return it == values_.end() ? CString() : it->second.first;
}

void SchemeOptionEnum::SetValue(const CString& text) {
    for (const auto& [value, entry] : values_) {
        if (entry.first == text) {
            current_ = value;
            return;
        }
    }
    // A text that matches no entry selects 0, whether or not 0 was added as a value. The
    // comparison is case-sensitive.
    current_ = 0;
}

void SchemeOptionEnum::Accept(SchemeOptionVisitor& visitor) { visitor.VisitEnum(*this); }

// The number is the map key, so adding the same number again replaces its name. The code -1 marks
// an entry added without one.
void SchemeOptionEnum::AddValue(const CString& displayName, int value) { values_[value] = {displayName, -1}; }

void SchemeOptionEnum::AddValue(int code, const CString& displayName, int value) {
    values_[value] = {displayName, code};
    hasCodes_ = true;
}

std::vector<SchemeOptionEnum::Entry> SchemeOptionEnum::GetEntries() const {
    std::vector<Entry> entries;
    for (const auto& [value, entry] : values_)
        entries.push_back({entry.first, entry.second, value});
    return entries;
}

// ---- SchemeOptionTuple ----

SchemeOptionTuple::SchemeOptionTuple(const CString& name, const CString& description)
    : SchemeOption(TypeTuple, name, description, CString(), Key{0, KindNone}) {}

CString SchemeOptionTuple::GetValue() const {
    CString text;
    bool first = true;
    for (const auto& child : GetChildren()) {
        if (!first)
            text += "; ";
        first = false;
        text += child->GetValue();
    }
    return text;
}

void SchemeOptionTuple::SetValue(const CString& text) {
    const std::string& s = text.str();
    std::vector<std::string> tokens;
    size_t start = 0;
    // Empty parts are dropped, so "a;;b" gives "b" to the second child. After a closing separator,
    // as in "1,2;", start equals the length; that round adds nothing and ends the loop.
    while (start <= s.size()) {
        size_t end = s.find_first_of(";,", start);
        if (end == std::string::npos)
            end = s.size();
        if (end > start)
            tokens.push_back(s.substr(start, end - start));
        start = end + 1;
    }
    const auto& children = GetChildren();
    // Values go to the children by position. Surplus values are ignored, and children without one
    // keep what they had.
    for (size_t i = 0; i < tokens.size() && i < children.size(); ++i)
        children[i]->SetValue(CString(tokens[i]));
}

void SchemeOptionTuple::Accept(SchemeOptionVisitor& visitor) { visitor.VisitTuple(*this); }

// ---- SchemeNameOption ----

SchemeNameOption::SchemeNameOption(const CString& name, const CString& description, const CString& value,
                                   Key key)
    : SchemeOption(TypeText, name, description, value, key) {}

bool SchemeNameOption::IsValidName(const CString& text) {
    if (text.IsEmpty())
        return false;
    for (unsigned char ch : text.str()) {
        bool ok = (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') ||
                  std::strchr(" -_!", ch) != nullptr;
        // The search in strchr also matches the terminating NUL of its list, so a NUL inside the
        // name needs its own test. Letters outside ASCII match no range and are refused.
        if (!ok || ch == '\0')
            return false;
    }
    return true;
}

void SchemeNameOption::SetValue(const CString& text) {
    // The check comes before the assignment, so a refused name leaves the old value in place. The
    // constructor does not run this check on its initial value.
    if (!IsValidName(text))
        throw InvalidValueException("Invalid scheme name.");
    SchemeOption::SetValue(text);
}

}  // namespace Document
