#pragma once
// A parsed page as the rest of the engine sees it: elements (Node), their
// attributes and styles, layout boxes, hit tests and drawing. The layout
// library behind it is reached only from Container.cpp.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/htmlayout/HtmLayout.h"
#include "platform/htmlayout/Selector.h"
#include "platform/htmlayout/TextEdit.h"

struct ElementHandle {
    virtual ~ElementHandle() = default;
};

namespace htmlayout {

// The engine's state of one element. Every element of a page is a Node; text
// runs are not.
class Node : public ElementHandle {
public:
    struct Handler {
        ElementEventProc proc = nullptr;
        LPVOID tag = nullptr;
        UINT subscription = 0;
        bool behavior = false;  // attached through the page's "behavior" style
    };
    std::vector<Handler> handlers;  // called in this order
    std::string behavior;  // the behaviour name the handlers were attached for
    bool behaviorAsked = false;

    HWND control = nullptr;  // a child window hosted at the element
    bool controlAsked = false;
    bool controlPlaced = false;  // where it was put last
    bool controlShown = false;
    RECT controlRect{};

    UINT states = 0;  // STATE_FOCUS, STATE_HOVER, STATE_ACTIVE, STATE_POPUP as the engine keeps them
    std::unique_ptr<TextEdit> edit;  // text inputs
    POINT scroll;  // how far an overflowing block is scrolled

    // Style properties set through HTMLayoutSetStyleAttribute, and the
    // engine's own (placement of a shown popup); both win over the sheets.
    std::map<std::string, std::string> runtimeStyle;
    std::map<std::string, std::string> engineStyle;

    // Wide copies handed out by HTMLayoutGetAttributeByName, kept until the attribute changes.
    std::map<std::string, std::u16string> wideAttributes;
    std::string computedStyleCache;
    size_t styleSignature = 0;  // what decided the element's look at the last restyle

    // Handle counting: a used element keeps itself alive, also after it left
    // its page or the page itself went away.
    void Use();
    void Unuse();
    int Uses() const { return uses_; }

protected:
    virtual void KeepAlive(bool keep) = 0;

private:
    int uses_ = 0;
};

class Document : public SelectorTree {
public:
    // What a page asks of the view that shows it.
    class Host {
    public:
        virtual ~Host() = default;
        // The bytes at an absolute address, or nothing.
        virtual std::optional<std::string> LoadData(const std::string& url, UINT type, Node* initiator) = 0;
        virtual int ViewWidth() const = 0;
        virtual int ViewHeight() const = 0;
    };

    // Parses UTF-8 markup. Style sheets and pictures the page names are asked
    // for through the host while parsing.
    static std::unique_ptr<Document> Parse(const std::string& utf8, const std::string& baseUrl, Host& host);
    // The live page an element belongs to, or null when the page went away.
    static Document* Of(Node* node);
    ~Document() override = default;
    virtual Host& HostOf() const = 0;

    virtual Node* Root() const = 0;
    virtual const std::string& BaseUrl() const = 0;
    // Still part of the page's tree (not removed by a content change).
    virtual bool Attached(Node* node) const = 0;
    virtual void ForEach(const std::function<void(Node*)>& visit) const = 0;  // document order

    // Attributes. A null value removes the attribute.
    virtual std::vector<std::pair<std::string, std::string>> AttributesOf(Node* node) const = 0;
    virtual void SetAttribute(Node* node, const std::string& name, const std::string* value) = 0;
    // The computed value of a style property (including the engine's own,
    // such as "behavior" and "flow"), empty when none applies.
    virtual std::string StyleOf(Node* node, const std::string& property) const = 0;
    // Re-reads the runtime and engine styles of a node at the next restyle.
    virtual void StylesChanged(Node* node) = 0;

    virtual std::string InnerText(Node* node) const = 0;
    // Replaces the content. Removed elements stay alive while handles hold them.
    virtual void SetInnerHtml(Node* node, const std::string& utf8) = 0;
    virtual void SetInnerText(Node* node, const std::string& utf8) = 0;

    // Styles follow the attribute, state and style changes made since the
    // last call; answers the elements whose look changed.
    virtual std::vector<Node*> Restyle() = 0;
    virtual bool RestylePending() const = 0;
    virtual void SetPseudoClass(Node* node, const char* name, bool on) = 0;

    // Lays the page out for a view of that width.
    virtual void Layout(int width) = 0;
    virtual int ContentWidth() const = 0;
    virtual int ContentHeight() const = 0;
    // Boxes in page coordinates; empty for an element that is not shown.
    virtual RECT BorderBox(Node* node) const = 0;
    virtual RECT ContentBox(Node* node) const = 0;
    // The border box and whatever of the descendants overflows it.
    virtual RECT RedrawBox(Node* node) const = 0;
    // The element and its ancestors are shown (display and visibility).
    virtual bool Displayed(Node* node) const = 0;
    // The deepest element at a page point, or null.
    virtual Node* HitTest(int x, int y) const = 0;
    // The height of what an overflowing block holds, for scrolling it.
    virtual int ScrollHeight(Node* node) const = 0;

    // Draws the part `clip` (page coordinates) with the page's point (0, 0)
    // at (x, y) of the context.
    virtual void Draw(HDC hdc, int x, int y, const RECT& clip) = 0;
    // Width of a text in the element's font.
    virtual int TextWidth(Node* node, const std::string& utf8) const = 0;
    virtual bool IsTextInput(Node* node) const = 0;
    virtual bool IsProgress(Node* node) const = 0;
    // The editing state of a text input, made from its "value" on first use.
    virtual TextEdit& EditOf(Node* node) = 0;
    // New bytes for a picture the page asked for; false when it asked for none such.
    virtual bool SetImageData(const std::string& url, const std::string& bytes) = 0;
};

bool Empty(const RECT& rect);
RECT Union(const RECT& a, const RECT& b);
bool Intersects(const RECT& a, const RECT& b);
RECT Offset(RECT rect, int dx, int dy);

}  // namespace htmlayout
