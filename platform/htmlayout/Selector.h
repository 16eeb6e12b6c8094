#pragma once
// CSS selectors for the element-selection calls, matched as browsers match
// them in HTML documents: type and attribute names ignore case, attribute
// values keep it (but for HTML's list of enumerated attributes, or with the
// "i" flag), and ids and classes ignore ASCII case in quirks mode.
#include <memory>
#include <string>
#include <vector>

namespace htmlayout {

class Node;

// What matching asks of the document that holds the elements.
class SelectorTree {
public:
    virtual ~SelectorTree() = default;
    virtual Node* ParentOf(Node* node) const = 0;  // null at the root
    virtual std::vector<Node*> ChildrenOf(Node* node) const = 0;  // elements only
    virtual std::string TagOf(Node* node) const = 0;  // lower case
    virtual const std::string* AttributeOf(Node* node, const std::string& lowerName) const = 0;
    virtual bool IsEmpty(Node* node) const = 0;  // no elements and no text inside
    virtual bool Quirks() const = 0;
    // ":hover", ":active", ":focus"
    virtual bool InState(Node* node, const std::string& pseudoClass) const = 0;
};

class Selector {
public:
    // Null when the text is not a selector this engine reads.
    static std::unique_ptr<Selector> Parse(const std::string& text);
    ~Selector();
    bool Matches(const SelectorTree& tree, Node* node) const;

    struct Compound;
    struct Complex;

private:
    Selector() = default;
    std::vector<std::unique_ptr<Complex>> list_;
};

}  // namespace htmlayout
