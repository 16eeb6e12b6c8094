#pragma once
// The scheme options: a typed tree naming every setting of a skin. Keyed
// options stand for one field of the menu settings record by key number; the
// tree itself never touches the record (visitors translate).
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/mfc/CString.h"

// The program's general exception: a message without class word and an owned
// cause. A copy (as made by a throw) carries the full text and no cause.
class Exception : public std::runtime_error {
public:
    explicit Exception(const std::string& message);
    Exception(const std::string& message, const Exception& cause);
    Exception(const Exception& other);
    Exception& operator=(const Exception& other);
    ~Exception() override;

    // The message alone.
    const char* what() const noexcept override;
    // The message, then " because of:\n" and the cause's full text for each cause.
    virtual const std::string& GetFullText() const;
    const Exception* GetCause() const { return cause_.get(); }

private:
    std::unique_ptr<Exception> cause_;
    mutable std::string fullText_;
};

namespace Document {

class SchemeOptionVisitor;

class SchemeOption {
public:
    enum Type { TypeGroup = 0, TypeText, TypeBool, TypeInteger, TypeColor, TypeEnum, TypeTuple };
    enum KeyKind { KindText = 0, KindInt = 1, KindNone = 2 };

    struct Key {
        int number;
        int kind;
    };

    class InvalidValueException : public ::Exception {
    public:
        using ::Exception::Exception;
    };

    SchemeOption(int type, const CString& name, const CString& description, const CString& value, Key key);
    SchemeOption(const SchemeOption&) = default;
    // Copies every field; the copy shares the child objects.
    SchemeOption& operator=(const SchemeOption&) = default;
    virtual ~SchemeOption();

    // The entry text "<key text>=<value>"; empty for options without a key.
    virtual CString ToString() const;
    virtual CString GetValue() const;
    // Stores the text unchecked; subclasses may convert or refuse it.
    virtual void SetValue(const CString& text);
    // The descendant named by path (the first name names a child), or null.
    virtual SchemeOption* Find(const std::vector<CString>& path) const;
    virtual void Accept(SchemeOptionVisitor& visitor);

    // Stores the text as it is, past any subclass check: loading a record
    // must not be stopped by a value the author could not have typed.
    void StoreValue(const CString& text) { value_ = text; }

    CString GetName() const { return name_; }
    const CString& GetDescription() const { return description_; }
    int GetType() const { return type_; }
    Key GetKey() const { return key_; }
    int GetKeyNumber() const { return key_.number; }
    const std::vector<std::shared_ptr<SchemeOption>>& GetChildren() const { return children_; }
    SchemeOption* GetParent() const { return parent_; }

    // Takes the new option over, appends it and makes this option its parent.
    void AddChild(std::shared_ptr<SchemeOption> child);
    void AcceptChildren(SchemeOptionVisitor& visitor);

    // "gs2000", "gi1944"; "!ERROR!" and the number for any other kind.
    static CString KeyText(Key key);

protected:
    CString EntryText(const CString& value) const;

private:
    CString name_;
    CString description_;
    CString value_;
    std::vector<std::shared_ptr<SchemeOption>> children_;
    int type_;
    Key key_;
    SchemeOption* parent_ = nullptr;
};

class SchemeOptionBool : public SchemeOption {
public:
    SchemeOptionBool(const CString& name, const CString& description, bool value, Key key);

    CString ToString() const override;
    void Accept(SchemeOptionVisitor& visitor) override;

    void SetBool(bool value) { SetValue(value ? "Yes" : "No"); }
    bool GetBool() const;
};

class SchemeOptionEnum : public SchemeOption {
public:
    struct Entry {
        CString name;
        int code;
        int value;
    };

    SchemeOptionEnum(const CString& name, const CString& description, int value, Key key);
    ~SchemeOptionEnum() override;

    CString ToString() const override;
    // The display name of the current value; empty when the map lacks it.
    CString GetValue() const override;
    // The lowest value whose display name equals the text exactly, else 0.
    void SetValue(const CString& text) override;
    void Accept(SchemeOptionVisitor& visitor) override;

    void AddValue(const CString& displayName, int value);
    void AddValue(int code, const CString& displayName, int value);

    int GetCurrentValue() const { return current_; }
    void SetCurrentValue(int value) { current_ = value; }
    bool HasCodes() const { return hasCodes_; }
    // In ascending order of value.
    std::vector<Entry> GetEntries() const;

private:
    int current_;
    std::map<int, std::pair<CString, int>> values_;
    bool hasCodes_ = false;
};

class SchemeOptionTuple : public SchemeOption {
public:
    SchemeOptionTuple(const CString& name, const CString& description);

    // The children's values joined by "; ".
    CString GetValue() const override;
    // Splits at ';' and ',' (empty tokens dropped, none trimmed) and hands the
    // tokens to the children in order, as far as both reach.
    void SetValue(const CString& text) override;
    void Accept(SchemeOptionVisitor& visitor) override;
};

// The skin name: letters, digits, space, '-', '_' and '!' only, as it becomes
// a file name.
class SchemeNameOption : public SchemeOption {
public:
    SchemeNameOption(const CString& name, const CString& description, const CString& value, Key key);

    // Throws InvalidValueException ("Invalid scheme name.") and keeps the old
    // value when the text is not a valid skin name.
    void SetValue(const CString& text) override;
    static bool IsValidName(const CString& text);
};

class SchemeOptionVisitor {
public:
    virtual ~SchemeOptionVisitor() = default;
    virtual void VisitGroup(SchemeOption& option) = 0;
    virtual void VisitText(SchemeOption& option) = 0;
    virtual void VisitBool(SchemeOptionBool& option) = 0;
    virtual void VisitInteger(SchemeOption& option) = 0;
    virtual void VisitColor(SchemeOption& option) = 0;
    virtual void VisitEnum(SchemeOptionEnum& option) = 0;
    virtual void VisitTuple(SchemeOptionTuple& option) = 0;
};

}  // namespace Document
