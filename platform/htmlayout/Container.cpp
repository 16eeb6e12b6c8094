// The one place that talks to the layout library: the document container it
// draws and loads through, the element classes the engine keeps its state in,
// and the Document interface the rest of the engine uses.
#include <fontconfig/fontconfig.h>
#include <litehtml/litehtml.h>
#include <litehtml/el_anchor.h>
#include <litehtml/el_base.h>
#include <litehtml/el_before_after.h>
#include <litehtml/el_body.h>
#include <litehtml/el_break.h>
#include <litehtml/el_div.h>
#include <litehtml/el_font.h>
#include <litehtml/el_image.h>
#include <litehtml/el_link.h>
#include <litehtml/el_para.h>
#include <litehtml/el_style.h>
#include <litehtml/el_table.h>
#include <litehtml/el_td.h>
#include <litehtml/el_text.h>
#include <litehtml/el_title.h>
#include <litehtml/el_tr.h>

#include <glib.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <unordered_map>

#include "platform/htmlayout/Dom.h"
#include "platform/htmlayout/Flow.h"
#include "platform/htmlayout/Images.h"
#include "platform/htmlayout/MasterCss.h"
#include "platform/htmlayout/Paint.h"
#include "platform/htmlayout/Url.h"
#include "platform/win32/gdi/DeviceContext.h"

namespace htmlayout {
namespace {

namespace lh = litehtml;
namespace gdi = platform::win32::gdi;

// Named this early because the container keeps a reference to its page and OwnerOf returns one,
// while the class itself needs the finished container as a member.
class PageDocument;

// Works byte by byte, so it suits tag names, attribute values and font names. The lambda takes
// unsigned char because std::tolower is undefined for negative values, which UTF-8 bytes above 127
// would be where char is signed.
std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// The library counts colour channels from 0 to 255 and the drawing code from 0 to 1, so 255
// becomes 1.0 and 51 becomes 0.2.
Color ColorOf(const lh::web_color& c) { return {c.red / 255.0, c.green / 255.0, c.blue / 255.0, c.alpha / 255.0}; }
Box BoxOf(const lh::position& p) { return {double(p.x), double(p.y), double(p.width), double(p.height)}; }
// The right and bottom edges are exclusive: x 10 with width 5 gives left 10 and right 15.
RECT RectOf(const lh::position& p) { return {p.x, p.y, p.x + p.width, p.y + p.height}; }
// The order is clockwise from the top left corner, with x before y for each corner.
Radii RadiiOf(const lh::border_radiuses& r) {
    return {double(r.top_left_x), double(r.top_left_y), double(r.top_right_x), double(r.top_right_y),
            double(r.bottom_right_x), double(r.bottom_right_y), double(r.bottom_left_x), double(r.bottom_left_y)};
}

// Reaches protected members of elements the library made itself (anonymous
// table boxes, ::before and ::after).
struct TagAccess : lh::html_tag {
    // A derived class may name a protected member through itself, and the result is a pointer to a
    // member of html_tag. It can therefore be applied to any html_tag, also to one that is not a
    // TagAccess.
    static auto UsedStyles() { return &TagAccess::m_used_styles; }
    static auto StyleMember() { return &TagAccess::m_style; }
    static auto PseudoClasses() { return &TagAccess::m_pseudo_classes; }
};

// Where one drawing pass goes.
struct Canvas {
    // The library passes drawing handles around as plain integers. Draw hands it the address of a
    // Canvas, and the container casts it back before it draws.
    cairo_t* cr = nullptr;
};

// An input without a type attribute counts as a text field, as in HTML. Types compare without
// regard to case, so "PASSWORD" matches too.
bool IsTextInputTag(const lh::element& el) {
    if (std::strcmp(el.get_tagName(), "input") != 0) return false;
    const std::string type = Lower(el.get_attr("type", ""));
    return type.empty() || type == "text" || type == "password" || type == "search";
}

bool IsProgressTag(const lh::element& el) {
    return std::strcmp(el.get_tagName(), "input") == 0 && Lower(el.get_attr("type", "")) == "progress";
}

// Declared ahead because the element templates need it, while its body needs the complete
// container and page classes further down.
PageDocument* OwnerOf(const lh::element& el);

// Every element of a page that the engine addresses: the library's class for
// its tag, plus the engine's state.
template <class Base>
class Element final : public Base, public Node {
public:
    explicit Element(const std::shared_ptr<lh::document>& doc) : Base(doc) {}

    // The library keeps the class attribute a second time, split into single names for selector
    // matching. Erasing the attribute alone would leave the old class rules matching.
    void RemoveAttribute(const std::string& name) {
        this->m_attrs.erase(name);
        if (name == "class") this->m_class_values.clear();
    }
    const lh::string_map& Attributes() const { return this->m_attrs; }
    void ClearStyles() {
        this->m_style.clear();
        this->m_used_styles.clear();
    }

    // The properties go in as important ones, and before the base class runs, because that is
    // where m_style is turned into the computed fields. Since engineStyle comes second, it wins
    // where both maps set the same property.
    void parse_styles(bool is_reparse) override {
        // The runtime and engine styles win over the sheets and the style attribute.
        for (const auto* styles : {&runtimeStyle, &engineStyle})
            for (const auto& [name, value] : *styles)
                this->m_style.add_property(name.c_str(), value.c_str(), nullptr, true, this);
        Base::parse_styles(is_reparse);
    }

    // Takes over only for an element whose own flow property is "h-flow" or "vertical" and which
    // is neither inline nor hidden. Everything else is laid out by the library and then corrected.
    // Either way the result is the width used, which the parent's layout relies on.
    int render(int x, int y, int max_width, bool second_pass) override {
        // Asked for without inheritance: a flow set on a container must arrange its direct
        // children only, not turn every descendant into a flow container as well.
        const char* flow = this->get_style_property("flow", false, nullptr);
        if (flow && (!std::strcmp(flow, "h-flow") || !std::strcmp(flow, "vertical")) &&
            this->m_display != lh::display_inline && this->m_display != lh::display_none)
            return RenderFlow(x, y, max_width, !std::strcmp(flow, "h-flow"));
        const int width = Base::render(x, y, max_width, second_pass);
        // These controls have no child content to give them height, as DrawControl paints them
        // afterwards. With an automatic height they get at least one line of their font, while a
        // height set in CSS is kept.
        if ((IsTextInputTag(*this) || IsProgressTag(*this)) && this->m_css_height.is_predefined())
            this->m_pos.height = std::max(this->m_pos.height, this->m_font_metrics.height);
        // Runs after the base class because it corrects the positions the library has just given
        // to the children.
        if (this->m_display == lh::display_block || this->m_display == lh::display_list_item ||
            this->m_display == lh::display_inline_block)
            CollapseSiblingMargins();
        return width;
    }

    void draw(lh::uint_ptr hdc, int x, int y, const lh::position* clip) override;

    void parse_attributes() override;

protected:
    // The element holds a reference to itself, a deliberate cycle that keeps it alive after it has
    // left the page. Node::Use and Node::Unuse switch it on and off. Switching it off may destroy
    // the element during the call.
    void KeepAlive(bool keep) override { self_ = keep ? this->shared_from_this() : nullptr; }

private:
    // The layout library collapses the margins of adjacent blocks only when
    // the blocks have no border and padding of their own; CSS collapses them
    // regardless. Blocks it left apart move up, and so does what follows.
    void CollapseSiblingMargins() {
        // Only in-flow, static blocks take part. Floats, positioned boxes and skipped elements
        // keep the distances the library gave them.
        auto blockLevel = [](const lh::element& el) {
            const lh::style_display d = el.get_display();
            return (d == lh::display_block || d == lh::display_list_item || d == lh::display_table) &&
                   el.get_float() == lh::float_none && !el.is_positioned() && !el.skip();
        };
        // The sum of all pixels taken out so far. Every later child in the flow moves up by it,
        // and at the end the parent's height shrinks by it.
        int shift = 0;
        lh::element* previous = nullptr;
        for (const auto& child : this->m_children) {
            // Hidden children, white space and comments are passed over without resetting
            // previous, so two blocks separated by nothing else still count as neighbours.
            if (child->get_display() == lh::display_none || child->is_white_space() || child->is_comment()) continue;
            const lh::element_position position = child->get_element_position();
            // Boxes out of the flow neither move with the others nor come between two neighbours.
            if (position == lh::element_position_absolute || position == lh::element_position_fixed) continue;
            child->get_position().y -= shift;
            // Inline content separates the margins around it, so the next block has no neighbour
            // to collapse with.
            if (!blockLevel(*child)) {
                previous = nullptr;
                continue;
            }
            if (previous) {
                const int above = previous->margin_bottom(), below = child->margin_top();
                // The distance between the two border boxes. top() and height() include the
                // margins, so the child's top margin is added and the bottom margin of the
                // previous block is taken off.
                const int gap = (child->top() + below) - (previous->top() + previous->height() - above);
                // The CSS rule: the larger of two positive margins, the more negative of two
                // negative ones, and the sum if the signs differ.
                const int wanted = (above >= 0 && below >= 0) ? std::max(above, below)
                                   : (above < 0 && below < 0) ? std::min(above, below)
                                                              : above + below;
                // A gap equal to the sum of both margins shows that the library left them
                // uncollapsed; any other gap is kept. With 10 above and 20 below the gap is 30 and
                // 20 is wanted, so the child moves up by 10. Blocks only ever move up here: with
                // differing signs the wanted gap is already the sum, and with two negative margins
                // the sum is not larger than the wanted gap.
                if (gap == above + below && gap > wanted) {
                    child->get_position().y -= gap - wanted;
                    shift += gap - wanted;
                }
            }
            previous = child.get();
        }
        int fixed = 0;
        // A height fixed in CSS stays as it is; only one that came from the content follows the
        // children up.
        if (shift && !this->get_predefined_height(fixed)) this->m_pos.height -= shift;
    }

    // The engine's flows: the children in normal flow become items that the
    // flow places; text between them is left out.
    int RenderFlow(int x, int y, int max_width, bool horizontal) {
        // Margins, borders and padding must be computed first, since they may depend on the
        // available width and every content_margins call below reads them.
        this->calc_outlines(max_width);
        this->m_pos.clear();
        this->m_pos.move_to(x + this->content_margins_left(), y + this->content_margins_top());
        // The available content width. An automatic width fills what the parent offers less this
        // element's own margins, borders and padding.
        int width = max_width - this->content_margins_left() - this->content_margins_right();
        if (!this->m_css_width.is_predefined()) {
            width = this->calc_width(max_width);
            // With border-box sizing the CSS width includes padding and borders. A width of 200
            // with 10 of padding and 1 of border on both sides leaves 178 for the content.
            if (this->m_box_sizing == lh::box_sizing_border_box)
                width -= this->m_padding.width() + this->m_borders.width();
        }
        // Margins or padding wider than the space offered would make the width negative.
        width = std::max(width, 0);
        // Drops the library's line boxes from any earlier layout, since in a flow the children are
        // placed directly and not in lines.
        this->m_boxes.clear();
        std::vector<FlowItem> items;
        // Runs parallel to items: placed[i] is the child that items[i] describes. Both must grow
        // together, because hidden, text and positioned children are in neither.
        std::vector<lh::element::ptr> placed;
        for (const auto& child : this->m_children) {
            const lh::style_display display = child->get_display();
            if (display == lh::display_none) continue;
            if (display == lh::display_inline_text || child->is_white_space()) {
                // Marks the text as skipped, so that it is neither drawn nor hit, rather than just
                // leaving it unplaced.
                child->skip(true);
                continue;
            }
            const lh::element_position position = child->get_element_position();
            if (position == lh::element_position_absolute || position == lh::element_position_fixed) {
                // Absolute and fixed children are laid out for their size but never become items,
                // so they take no room in the flow.
                child->render(0, 0, width);
                child->get_position().x += child->content_margins_left();
                child->get_position().y += child->content_margins_top();
                continue;
            }
            int used = child->render(0, 0, width);
            // A child of automatic width that needs less than the full width is laid out again in
            // what it used, so that it shrinks to its content. If 300 is offered and 120 used, the
            // second pass gets 120.
            if (child->get_css_width().is_predefined() && used < width) child->render(0, 0, used, true);
            FlowItem item;
            // The flow wants the size of the border box and the margins separately, whereas
            // width() and height() include the margins.
            item.width = child->width() - child->margin_left() - child->margin_right();
            item.height = child->height() - child->margin_top() - child->margin_bottom();
            item.marginLeft = child->margin_left(), item.marginRight = child->margin_right();
            item.marginTop = child->margin_top(), item.marginBottom = child->margin_bottom();
            items.push_back(item);
            placed.push_back(child);
        }
        // The flow fills in x and y of each item, counted from this element's content box, and
        // returns the height of the content.
        const int height = horizontal ? HorizontalFlow(items, width) : VerticalFlow(items);
        int contentWidth = 0;
        for (size_t i = 0; i < items.size(); i++) {
            lh::element& child = *placed[i];
            // An item's position is that of its border box, but the library stores the position of
            // the content box. An item at 10 with a border of 1 and a padding of 4 gives x 15.
            child.get_position().x = items[i].x + child.border_left() + child.padding_left();
            child.get_position().y = items[i].y + child.border_top() + child.padding_top();
            contentWidth = std::max(contentWidth, items[i].x + items[i].width + items[i].marginRight);
        }
        // Shrink to the content where CSS would: inline blocks, floats, absolute boxes.
        const lh::element_position position = this->get_element_position();
        // Only the vertical flow shrinks; a horizontal one keeps the full width it shared out
        // among its items.
        if (!horizontal && this->m_css_width.is_predefined() &&
            (this->is_inline_box() || this->get_float() != lh::float_none ||
             position == lh::element_position_absolute || position == lh::element_position_fixed))
            width = std::min(width, contentWidth);
        this->m_pos.width = width;
        int fixed = 0;
        // A height set in CSS wins over the height of the flow, and the children may then reach
        // beyond the box.
        this->m_pos.height = this->get_predefined_height(fixed) ? fixed : height;
        // Callers expect the outer width, with margins, borders and padding, as the library's own
        // render returns it.
        return width + this->content_margins_left() + this->content_margins_right();
    }

    // Set only while the node is in use; see KeepAlive.
    std::shared_ptr<lh::element> self_;
};

// <style>: keeps its text, for restyling the page later.
class StyleElement final : public lh::el_style {
public:
    explicit StyleElement(const std::shared_ptr<lh::document>& doc) : el_style(doc) {}
    // The text arrives as child elements, possibly several, so it is gathered piece by piece
    // before the base class takes the child. It must be complete when parse_attributes hands it to
    // the page.
    bool appendChild(const ptr& el) override {
        lh::tstring text;
        el->get_text(text);
        text_ += text;
        return el_style::appendChild(el);
    }
    void parse_attributes() override;

private:
    std::string text_;
};

// Null for everything that carries no engine state: text, comments, <style> elements and the boxes
// the library makes itself. Callers use this to tell engine elements from library ones.
Node* NodeOf(const lh::element* el) { return el ? dynamic_cast<Node*>(const_cast<lh::element*>(el)) : nullptr; }
// The way back is a cast across the class hierarchy, since Node and the library's element class
// are unrelated bases of Element.
lh::element* ElementOf(Node* node) { return node ? dynamic_cast<lh::element*>(node) : nullptr; }

// Calls `f` on the element as whatever Element<> it is.
template <class F>
bool WithElement(Node* node, F&& f) {
    // The Element classes have no common base that offers Attributes or RemoveAttribute, so each
    // is tried in turn and `f` is compiled for each. The list must match the classes
    // create_element makes: with one missing, its elements would seem to have no attributes and
    // changes to them would be dropped. The result is false if nothing matched.
    if (auto* e = dynamic_cast<Element<lh::html_tag>*>(node)) return f(*e), true;
    if (auto* e = dynamic_cast<Element<lh::el_div>*>(node)) return f(*e), true;
    if (auto* e = dynamic_cast<Element<lh::el_body>*>(node)) return f(*e), true;
    if (auto* e = dynamic_cast<Element<lh::el_para>*>(node)) return f(*e), true;
    if (auto* e = dynamic_cast<Element<lh::el_image>*>(node)) return f(*e), true;
    if (auto* e = dynamic_cast<Element<lh::el_anchor>*>(node)) return f(*e), true;
    if (auto* e = dynamic_cast<Element<lh::el_break>*>(node)) return f(*e), true;
    if (auto* e = dynamic_cast<Element<lh::el_font>*>(node)) return f(*e), true;
    if (auto* e = dynamic_cast<Element<lh::el_table>*>(node)) return f(*e), true;
    if (auto* e = dynamic_cast<Element<lh::el_tr>*>(node)) return f(*e), true;
    if (auto* e = dynamic_cast<Element<lh::el_td>*>(node)) return f(*e), true;
    if (auto* e = dynamic_cast<Element<lh::el_link>*>(node)) return f(*e), true;
    if (auto* e = dynamic_cast<Element<lh::el_title>*>(node)) return f(*e), true;
    if (auto* e = dynamic_cast<Element<lh::el_base>*>(node)) return f(*e), true;
    return false;
}

class PageContainer final : public lh::document_container {
public:
    explicit PageContainer(PageDocument& page) : page_(page) {}
    // The cache owns its surfaces. Null entries stand for pictures that could not be had and need
    // no release.
    ~PageContainer() {
        for (auto& [url, surface] : images_)
            if (surface) cairo_surface_destroy(surface);
    }

    PageDocument& Page() const { return page_; }
    // Null outside a drawing pass. The clip calls need it because the library gives them no
    // drawing handle.
    Canvas* canvas = nullptr;  // the drawing pass under way
    bool capturingLinks = false;  // a <link> is being read: its sheet is one of the page's
    struct Sheet {
        std::string text, baseUrl, media;
    };
    // Filled while the page is being parsed, by <style> elements and by import_css. Load then
    // builds the page's own rule set from it.
    std::vector<Sheet> sheets;  // the page's own sheets, in order

    cairo_surface_t* Image(const std::string& src, const char* baseurl);
    bool SetImageData(const std::string& url, const std::string& bytes);

    // --- document_container ---
    lh::uint_ptr create_font(const lh::tchar_t* faceName, int size, int weight, lh::font_style italic,
                             unsigned int decoration, lh::font_metrics* fm) override;
    // Ends the life of a Font made in create_font; the library owns the handle in between.
    void delete_font(lh::uint_ptr font) override { delete reinterpret_cast<Font*>(font); }
    int text_width(const lh::tchar_t* text, lh::uint_ptr font) override {
        return htmlayout::TextWidth(*reinterpret_cast<Font*>(font), text);
    }
    void draw_text(lh::uint_ptr hdc, const lh::tchar_t* text, lh::uint_ptr font, lh::web_color color,
                   const lh::position& pos) override {
        DrawText(Cr(hdc), *reinterpret_cast<Font*>(font), text, ColorOf(color), pos.x, pos.y);
    }
    // At 96 pixels to the inch, 12 points are 16 pixels and 10 points are 13.33, rounded to 13.
    int pt_to_px(int pt) const override { return static_cast<int>(std::lround(pt * 96.0 / 72.0)); }
    int get_default_font_size() const override { return 16; }
    const lh::tchar_t* get_default_font_name() const override { return "Times New Roman"; }
    void draw_list_marker(lh::uint_ptr hdc, const lh::list_marker& marker) override;
    // Pictures are asked for when their size or pixels are first needed: those
    // of hidden parts (pop-ups) only when they show.
    void load_image(const lh::tchar_t*, const lh::tchar_t*, bool) override {}
    // A picture that is not available has size 0 by 0. This is often the first request for it, so
    // layout may cause the loading.
    void get_image_size(const lh::tchar_t* src, const lh::tchar_t* baseurl, lh::size& sz) override {
        cairo_surface_t* image = Image(src, baseurl);
        sz.width = image ? cairo_image_surface_get_width(image) : 0;
        sz.height = image ? cairo_image_surface_get_height(image) : 0;
    }
    void draw_background(lh::uint_ptr hdc, const lh::background_paint& bg) override;
    void draw_borders(lh::uint_ptr hdc, const lh::borders& borders, const lh::position& pos, bool) override;
    void set_caption(const lh::tchar_t*) override {}
    void set_base_url(const lh::tchar_t* base_url) override;
    void link(const std::shared_ptr<lh::document>&, const lh::element::ptr&) override {}
    void on_anchor_click(const lh::tchar_t*, const lh::element::ptr&) override {}
    void set_cursor(const lh::tchar_t*) override {}
    void transform_text(lh::tstring& text, lh::text_transform tt) override;
    void import_css(lh::tstring& text, const lh::tstring& url, lh::tstring& baseurl) override;
    // Every call saves the cairo state and del_clip restores it, so clips nest and the library has
    // to keep the calls paired. Without a drawing pass both do nothing, which keeps them balanced.
    void set_clip(const lh::position& pos, const lh::border_radiuses& radius, bool valid_x, bool valid_y) override {
        if (!canvas) return;
        cairo_save(canvas->cr);
        Box box = BoxOf(pos);
        // An axis without a valid limit is not to be clipped, so the box gets an extent on it far
        // beyond any page.
        if (!valid_x) box.x = -1e6, box.w = 2e6;
        if (!valid_y) box.y = -1e6, box.h = 2e6;
        RoundedRectangle(canvas->cr, box, RadiiOf(radius));
        cairo_clip(canvas->cr);
    }
    void del_clip() override {
        if (canvas) cairo_restore(canvas->cr);
    }
    void get_client_rect(lh::position& client) const override;
    std::shared_ptr<lh::element> create_element(const lh::tchar_t* tag, const lh::string_map&,
                                                const std::shared_ptr<lh::document>& doc) override;
    void get_media_features(lh::media_features& media) const override;
    void get_language(lh::tstring& language, lh::tstring& culture) const override {
        language = "en";
        culture.clear();
    }

private:
    // Valid only for handles that come from PageDocument::Draw, which passes the address of its
    // Canvas.
    static cairo_t* Cr(lh::uint_ptr hdc) { return reinterpret_cast<Canvas*>(hdc)->cr; }
    std::string Resolve(const std::string& reference, const char* baseurl) const;

    PageDocument& page_;
    // Keyed by absolute address. A null value is kept for a failed load, so that the address is
    // not asked for again on each layout or drawing.
    std::unordered_map<std::string, cairo_surface_t*> images_;
    // The text of each sheet by absolute address, empty for one that could not be loaded.
    std::unordered_map<std::string, std::string> css_;
    std::string fontList_;
};

class PageDocument final : public Document {
public:
    // The container gets a page that is still being built and just stores the reference. The
    // built-in sheet is loaded here because createFromUTF8 already applies it.
    PageDocument(Host& host, std::string baseUrl, bool quirks)
        : host_(host), baseUrl_(std::move(baseUrl)), quirks_(quirks), container_(*this) {
        context_.load_master_stylesheet(kMasterCss);
    }
    // The document calls back into the container as it goes, for example to delete its fonts, so
    // it has to go first.
    ~PageDocument() override { doc_.reset(); }

    // Parsing fills container_.sheets as a side effect, so the rules can be collected only
    // afterwards. They are parsed a second time into author_, which Restyle applies again whenever
    // elements change. False means the page is unusable and must be dropped.
    bool Load(const std::string& utf8) {
        doc_ = lh::document::createFromUTF8(utf8.c_str(), &container_, &context_);
        if (!doc_ || !doc_->root()) return false;
        for (const auto& sheet : container_.sheets) {
            lh::media_query_list::ptr media;
            if (!sheet.media.empty()) media = lh::media_query_list::create_from_string(sheet.media, doc_);
            author_.parse_stylesheet(sheet.text.c_str(), sheet.baseUrl.c_str(), doc_, media);
        }
        // Rules must be in order of priority before they are applied, as later ones override
        // earlier ones.
        author_.sort_selectors();
        // Without sibling combinators an element's change reaches only its own subtree.
        for (const lh::css* sheet : {&context_.master_css(), &author_})
            for (const auto& selector : sheet->selectors())
                for (const lh::css_selector* s = selector.get(); s; s = s->m_left.get())
                    if (s->m_left && (s->m_combinator == lh::combinator_adjacent_sibling ||
                                      s->m_combinator == lh::combinator_general_sibling))
                        siblingRules_ = true;
        // Records the starting signatures, so that the first Restyle reports only nodes that
        // really changed and not the whole page.
        Signatures();
        return true;
    }

    Host& HostOf() const override { return host_; }
    std::string& MutableBaseUrl() { return baseUrl_; }
    PageContainer& Container() { return container_; }
    // The edit state is made on first use from the value attribute. From then on it holds what the
    // user typed, and only SetAttribute on "value" overwrites it. The node must be an element.
    TextEdit& EditOf(Node* node) override {
        if (!node->edit) {
            node->edit = std::make_unique<TextEdit>();
            node->edit->SetUtf8(ElementOf(node)->get_attr("value", ""));
        }
        return *node->edit;
    }

    // --- SelectorTree ---
    Node* ParentOf(Node* node) const override {
        // Steps over the library's anonymous boxes, so that a table cell finds its row or table
        // even if a made-up box lies between. Null for the root.
        lh::element* el = ElementOf(node);
        for (auto up = el ? el->parent() : nullptr; up; up = up->parent())
            if (Node* n = NodeOf(up.get())) return n;
        return nullptr;
    }
    std::vector<Node*> ChildrenOf(Node* node) const override {
        std::vector<Node*> out;
        if (lh::element* el = ElementOf(node)) Collect(*el, out);
        return out;
    }
    std::string TagOf(Node* node) const override {
        lh::element* el = ElementOf(node);
        return el ? el->get_tagName() : "";
    }
    // The pointer leads into the element's own attribute map, so it holds only until that
    // attribute is changed or removed, or the element goes. Names are compared as stored, in lower
    // case when they come from SetAttribute.
    const std::string* AttributeOf(Node* node, const std::string& name) const override {
        const std::string* found = nullptr;
        WithElement(node, [&](auto& e) {
            auto it = e.Attributes().find(name);
            if (it != e.Attributes().end()) found = &it->second;
        });
        return found;
    }
    // Comments do not count as content but text does, even if it is only white space.
    bool IsEmpty(Node* node) const override {
        lh::element* el = ElementOf(node);
        for (size_t i = 0; el && i < el->get_children_count(); i++) {
            auto child = el->get_child(static_cast<int>(i));
            if (!child->is_comment()) return false;
        }
        return true;
    }
    bool Quirks() const override { return quirks_; }
    bool InState(Node* node, const std::string& pseudo) const override {
        // Any name other than "hover" and "active" is taken as focus, so callers must ask for
        // these three states only.
        const UINT bit = pseudo == "hover" ? STATE_HOVER : pseudo == "active" ? STATE_ACTIVE : STATE_FOCUS;
        return (node->states & bit) != 0;
    }

    // --- Document ---
    Node* Root() const override { return doc_ ? NodeOf(doc_->root().get()) : nullptr; }
    const std::string& BaseUrl() const override { return baseUrl_; }
    // Climbs to the topmost ancestor and compares it with the root. An element taken out of the
    // page, but kept alive by Use, ends at another top.
    bool Attached(Node* node) const override {
        lh::element* el = ElementOf(node);
        if (!el || !doc_) return false;
        lh::element::ptr top = el->shared_from_this();
        while (auto up = top->parent()) top = up;
        return top == doc_->root();
    }
    void ForEach(const std::function<void(Node*)>& visit) const override {
        if (Node* root = Root()) Visit(root, visit);
    }
    std::vector<std::pair<std::string, std::string>> AttributesOf(Node* node) const override {
        std::vector<std::pair<std::string, std::string>> out;
        WithElement(node, [&](auto& e) { out.assign(e.Attributes().begin(), e.Attributes().end()); });
        return out;
    }
    // A null value removes the attribute, while an empty string sets it to empty. Names are
    // lowered first so that "Value" and "value" are one attribute, also in the caches cleared
    // below.
    void SetAttribute(Node* node, const std::string& nameIn, const std::string* value) override {
        const std::string name = Lower(nameIn);
        WithElement(node, [&](auto& e) {
            if (value) e.set_attr(name.c_str(), value->c_str());
            else e.RemoveAttribute(name);
        });
        // The entry for this name would otherwise keep the old value.
        node->wideAttributes.erase(name);
        // A text field shows its edit state and not the attribute, so the new value has to be
        // copied there to become visible.
        if (name == "value" && IsTextInput(node)) EditOf(node).SetUtf8(value ? *value : std::string());
        Dirty(node);
    }
    std::string StyleOf(Node* node, const std::string& property) const override {
        static const char* const kInherited[] = {"cursor", "color", "font-family", "font-size", "font-weight",
                                                 "font-style", "visibility", "white-space", "text-align",
                                                 "line-height"};
        // For these properties an element without a value of its own takes that of its ancestors.
        // Any other property gives an empty string unless it is set on the element itself.
        const bool inherited = std::any_of(std::begin(kInherited), std::end(kInherited),
                                           [&](const char* p) { return property == p; });
        lh::element* el = ElementOf(node);
        const char* value = el ? el->get_style_property(property.c_str(), inherited, nullptr) : nullptr;
        return value ? value : "";
    }
    void StylesChanged(Node* node) override { Dirty(node); }

    std::string InnerText(Node* node) const override {
        lh::tstring text;
        if (lh::element* el = ElementOf(node)) el->get_text(text);
        return text;
    }
    void SetInnerHtml(Node* node, const std::string& utf8) override;
    // Escapes the markup characters and uses the HTML path, so "a<b" becomes "a&lt;b" and arrives
    // as plain text. Quotes can stay, since the text never lands inside an attribute.
    void SetInnerText(Node* node, const std::string& utf8) override {
        std::string escaped;
        for (char c : utf8) {
            if (c == '&') escaped += "&amp;";
            else if (c == '<') escaped += "&lt;";
            else if (c == '>') escaped += "&gt;";
            else escaped += c;
        }
        SetInnerHtml(node, escaped);
    }

    std::vector<Node*> Restyle() override;
    // Nothing is restyled at once: changes only collect in dirty_ or set all_, so many of them
    // cost one pass.
    bool RestylePending() const override { return all_ || !dirty_.empty(); }
    // The library reports whether the class really changed, so setting the same state twice causes
    // no restyling.
    void SetPseudoClass(Node* node, const char* name, bool on) override {
        if (lh::element* el = ElementOf(node))
            if (el->set_pseudo_class(name, on)) Dirty(node);
    }

    void Layout(int width) override {
        if (!doc_) return;
        // A width of at least 1 keeps the layout valid while the window has none.
        doc_->render(std::max(width, 1));
        // Scrolled blocks: their content moves up (or left) by the scroll offset.
        ForEach([](Node* node) {
            // The shift is applied after render, which has just put the children at their
            // unscrolled places. Doing it without a new layout would add the offset a second time.
            if (!node->scroll.x && !node->scroll.y) return;
            lh::element* el = ElementOf(node);
            for (size_t i = 0; i < el->get_children_count(); i++) {
                auto child = el->get_child(static_cast<int>(i));
                child->get_position().x -= node->scroll.x;
                child->get_position().y -= node->scroll.y;
            }
        });
    }
    int ContentWidth() const override { return doc_ ? doc_->width() : 0; }
    int ContentHeight() const override { return doc_ ? doc_->height() : 0; }
    // The library stores content boxes relative to the parent's content box. They are moved to
    // page coordinates and then widened by padding and border. Content at (20, 20) of 100 by 50,
    // with padding 5 and border 1, gives the edges 14, 14, 126 and 76. Elements that are detached
    // or not visible give an empty rectangle.
    RECT BorderBox(Node* node) const override {
        lh::element* el = ElementOf(node);
        if (!el || !Displayed(node)) return {};
        // An inline element has no single box, since it may be spread over several lines.
        if (el->get_display() == lh::display_inline) return InlineBox(*el);
        const POINT origin = ContentOrigin(el->parent().get());
        lh::position pos = el->get_position();
        pos.x += origin.x, pos.y += origin.y;
        pos += el->get_paddings();
        pos += el->get_borders();
        return RectOf(pos);
    }
    RECT ContentBox(Node* node) const override {
        lh::element* el = ElementOf(node);
        if (!el || !Displayed(node)) return {};
        if (el->get_display() == lh::display_inline) return InlineBox(*el);
        const POINT origin = ContentOrigin(el->parent().get());
        lh::position pos = el->get_position();
        pos.x += origin.x, pos.y += origin.y;
        return RectOf(pos);
    }
    // Like BorderBox, but extended over descendants that draw outside the element, so that
    // repainting this area leaves no remains of them. Inline elements give just the box around
    // their lines.
    RECT RedrawBox(Node* node) const override {
        lh::element* el = ElementOf(node);
        if (!el || !Displayed(node)) return {};
        RECT box = BorderBox(node);
        if (el->get_display() != lh::display_inline) {
            const POINT origin = ContentOrigin(el->parent().get());
            lh::position pos = el->get_position();
            pos.x += origin.x, pos.y += origin.y;
            pos += el->get_paddings();
            pos += el->get_borders();
            el->get_redraw_box(pos, origin.x, origin.y);
            box = Union(box, RectOf(pos));
        }
        return box;
    }
    // Being visible itself is not enough: one hidden ancestor hides everything below it.
    bool Displayed(Node* node) const override {
        if (!Attached(node)) return false;
        for (lh::element* el = ElementOf(node); el; el = el->parent().get())
            if (!el->is_visible()) return false;
        return true;
    }
    Node* HitTest(int x, int y) const override {
        if (!doc_) return nullptr;
        // The point is passed twice, once in page and once in window coordinates. They are the
        // same here, as the page is tested in its own coordinates.
        lh::element::ptr hit = doc_->root()->get_element_by_point(x, y, x, y);
        // The innermost hit is often a piece of text or an anonymous box, so the nearest ancestor
        // with engine state is returned.
        for (lh::element* el = hit.get(); el; el = el->parent().get())
            if (Node* n = NodeOf(el)) return n;
        return nullptr;
    }
    // The bottom of the lowest visible child, with the scroll offset that Layout took off added
    // again. Content 300 high and scrolled by 40 ends at 260, which gives 300 once more, so the
    // result does not depend on the scroll position.
    int ScrollHeight(Node* node) const override {
        lh::element* el = ElementOf(node);
        if (!el) return 0;
        int bottom = 0;
        for (size_t i = 0; i < el->get_children_count(); i++) {
            auto child = el->get_child(static_cast<int>(i));
            if (child->is_visible()) bottom = std::max(bottom, child->bottom() + node->scroll.y);
        }
        return bottom;
    }

    // The clip is given in page coordinates, and x and y say where the page's origin lies on the
    // target, so both the cairo clip and the library's clip are moved by them.
    void Draw(HDC hdc, int x, int y, const RECT& clip) override {
        if (!doc_) return;
        Canvas canvas;
        canvas.cr = gdi::CreateCairo(hdc);
        if (!canvas.cr) return;
        cairo_rectangle(canvas.cr, clip.left + x, clip.top + y, clip.right - clip.left, clip.bottom - clip.top);
        cairo_clip(canvas.cr);
        // Must be set before the document draws, because set_clip and del_clip find their target
        // only here. It points to a local variable and is therefore reset before returning.
        container_.canvas = &canvas;
        // The root's background covers the whole view, as in browsers.
        const lh::background* bg = doc_->root()->get_background();
        // A fully transparent colour is not worth painting. The background callback leaves the
        // root's colour out, so it is not painted twice, which would show if it is half
        // transparent.
        if (bg && bg->m_color.alpha) {
            cairo_save(canvas.cr);
            cairo_set_source_rgba(canvas.cr, bg->m_color.red / 255.0, bg->m_color.green / 255.0,
                                  bg->m_color.blue / 255.0, bg->m_color.alpha / 255.0);
            cairo_paint(canvas.cr);
            cairo_restore(canvas.cr);
        }
        lh::position lclip(clip.left, clip.top, clip.right - clip.left, clip.bottom - clip.top);
        lclip.x += x, lclip.y += y;
        doc_->draw(reinterpret_cast<lh::uint_ptr>(&canvas), x, y, &lclip);
        container_.canvas = nullptr;
        cairo_destroy(canvas.cr);
    }
    int TextWidth(Node* node, const std::string& utf8) const override {
        lh::element* el = ElementOf(node);
        const lh::uint_ptr font = el ? el->get_font() : 0;
        return font ? htmlayout::TextWidth(*reinterpret_cast<Font*>(font), utf8) : 0;
    }
    bool IsTextInput(Node* node) const override {
        lh::element* el = ElementOf(node);
        return el && IsTextInputTag(*el);
    }
    bool IsProgress(Node* node) const override {
        lh::element* el = ElementOf(node);
        return el && IsProgressTag(*el);
    }
    // Has an effect only for pictures the page has already asked for; for others nothing changes
    // and the result is false.
    bool SetImageData(const std::string& url, const std::string& bytes) override {
        if (!container_.SetImageData(url, bytes)) return false;
        all_ = true;  // sizes may change: restyle and lay out again
        return true;
    }

    void DrawControl(Node* node, lh::html_tag& el, lh::uint_ptr hdc, const lh::position& content);

private:
    // Gives an element's children as the page's author sees them. A library box that is an
    // html_tag but no Node is looked through and its children are taken in its place, except for
    // ::before and ::after boxes, which are left out with all they contain.
    static void Collect(lh::element& el, std::vector<Node*>& out) {
        for (size_t i = 0; i < el.get_children_count(); i++) {
            auto child = el.get_child(static_cast<int>(i));
            if (Node* n = NodeOf(child.get())) out.push_back(n);
            else if (dynamic_cast<lh::html_tag*>(child.get()) && !dynamic_cast<lh::el_before_after_base*>(child.get()))
                Collect(*child, out);  // anonymous boxes of tables
        }
    }
    // A parent is visited before its children, and the children are read only after that visit.
    void Visit(Node* node, const std::function<void(Node*)>& visit) const {
        visit(node);
        for (Node* child : ChildrenOf(node)) Visit(child, visit);
    }
    // Page position of an element's content box origin (its children's (0, 0)).
    static POINT ContentOrigin(const lh::element* el) {
        POINT p;
        // Each position is relative to the parent's content box, so the sum up to the root gives
        // page coordinates. Scrolling is included, since Layout moves the children themselves. For
        // null, which is the root's parent, the sum is empty.
        for (; el; el = el->parent().get()) {
            const lh::position& pos = const_cast<lh::element*>(el)->get_position();
            p.x += pos.x, p.y += pos.y;
        }
        return p;
    }
    static RECT InlineBox(lh::element& el) {
        lh::position::vector boxes;
        el.get_inline_boxes(boxes);
        const POINT origin = ContentOrigin(el.parent().get());
        RECT box{};
        for (const auto& b : boxes) box = Union(box, RectOf(lh::position(b.x + origin.x, b.y + origin.y, b.width, b.height)));
        return box;
    }
    // Reaches every html_tag of the subtree, also those the library made, which Element methods
    // would miss. Rules left in place would go on applying next to the ones matched anew.
    static void ClearStyles(lh::element& el) {
        if (auto* tag = dynamic_cast<lh::html_tag*>(&el)) {
            (tag->*TagAccess::StyleMember()).clear();
            (tag->*TagAccess::UsedStyles()).clear();
        }
        for (size_t i = 0; i < el.get_children_count(); i++) ClearStyles(*el.get_child(static_cast<int>(i)));
    }
    // What decides an element's look: the rules that apply, its own styles and states.
    static size_t SignatureOf(Node* node) {
        // Begins with the states, so a change of hover, active or focus alone already gives
        // another signature.
        size_t h = std::hash<UINT>()(node->states);
        // Each value is mixed with the hash so far, so the result depends on the order: the same
        // rules in another order sign differently.
        auto mix = [&h](size_t v) { h ^= v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2); };
        // Rules by their place and text, so that the same sheet parsed again signs the same.
        if (auto* tag = dynamic_cast<lh::html_tag*>(ElementOf(node)))
            for (const auto& used : tag->*TagAccess::UsedStyles()) {
                mix(std::hash<std::string>()(used->m_selector->m_style));
                // Doubling the place frees the lowest bit for m_used, so a rule that starts or
                // stops applying changes the signature even though the list of rules is the same.
                mix(std::hash<int>()(used->m_selector->m_order) * 2 + used->m_used);
            }
        for (const auto* styles : {&node->runtimeStyle, &node->engineStyle})
            for (const auto& [k, v] : *styles) mix(std::hash<std::string>()(k + ":" + v));
        return h;
    }
    void Signatures(std::vector<Node*>* changed = nullptr) {
        ForEach([&](Node* node) {
            const size_t signature = SignatureOf(node);
            if (changed && signature != node->styleSignature) changed->push_back(node);
            node->styleSignature = signature;
        });
    }

    Host& host_;
    std::string baseUrl_;
    bool quirks_;
    // What to restyle: the changed element's subtree, or, when the sheets
    // have "+" or "~" rules that reach siblings, its parent's.
    void Dirty(Node* node) {
        // Holds a shared reference, so the element may be removed from the page before the next
        // Restyle, which then notices and skips it.
        if (lh::element* el = ElementOf(node)) dirty_.push_back(el->shared_from_this());
    }
    std::vector<lh::element::ptr> dirty_;
    // Makes the next Restyle take the whole page, whatever is in dirty_.
    bool all_ = false;
    bool siblingRules_ = false;
    lh::context context_;
    PageContainer container_;
    // The page's own rules, parsed once in Load and applied after the built-in ones.
    lh::css author_;
    // Declared after the context and the container, both of which the document uses for as long as
    // it lives.
    lh::document::ptr doc_;
};

// Finds the page through the library's document and its container. Null if the element's document
// has already gone.
PageDocument* OwnerOf(const lh::element& el) {
    auto doc = el.get_document();
    auto* container = doc ? dynamic_cast<PageContainer*>(doc->container()) : nullptr;
    return container ? &container->Page() : nullptr;
}

template <class Base>
void Element<Base>::draw(lh::uint_ptr hdc, int x, int y, const lh::position* clip) {
    // The base class paints background and borders first, and the control's content goes on top.
    Base::draw(hdc, x, y, clip);
    if (IsTextInputTag(*this) || IsProgressTag(*this)) {
        // The stored position is relative to the parent, and x and y bring it to where this pass
        // draws.
        lh::position content = this->m_pos;
        content.x += x, content.y += y;
        if (PageDocument* page = OwnerOf(*this)) page->DrawControl(this, *this, hdc, content);
    }
}

template <class Base>
void Element<Base>::parse_attributes() {
    if constexpr (std::is_same_v<Base, lh::el_link>) {
        // Only the sheet a <link> names is the page's; sheets it imports come with it.
        if (PageDocument* page = OwnerOf(*this)) {
            // The base class calls import_css while it reads the tag, and the flag makes that call
            // record the sheet. It is cleared straight after, so that sheets fetched later are not
            // recorded as the page's own.
            page->Container().capturingLinks = true;
            Base::parse_attributes();
            page->Container().capturingLinks = false;
            return;
        }
    }
    Base::parse_attributes();
}

void StyleElement::parse_attributes() {
    // Recorded as the tag is read, with the base address in force at that moment. Sheets from
    // links are added in the same way, so the list keeps their order, which decides between rules
    // of equal weight.
    if (PageDocument* page = OwnerOf(*this)) page->Container().sheets.push_back({text_, page->BaseUrl(), ""});
    el_style::parse_attributes();
}

void PageDocument::DrawControl(Node* node, lh::html_tag& el, lh::uint_ptr hdc, const lh::position& content) {
    cairo_t* cr = reinterpret_cast<Canvas*>(hdc)->cr;
    const Color color = ColorOf(el.get_color("color", true, lh::web_color(0, 0, 0)));
    if (IsProgressTag(el)) {
        // Missing or unreadable numbers count as 0. A value of 30 with a maxvalue of 120 gives a
        // share of 0.25, and without a positive maximum the bar is empty, which also avoids a
        // division by zero.
        const double value = std::atof(el.get_attr("value", "0")), max = std::atof(el.get_attr("maxvalue", "0"));
        DrawProgress(cr, BoxOf(content), max > 0 ? value / max : 0, color);
        return;
    }
    lh::font_metrics fm;
    auto* font = reinterpret_cast<Font*>(el.get_font(&fm));
    if (!font) return;
    TextEdit& edit = EditOf(node);
    const std::u32string& value = edit.Value();
    // A password is shown as one bullet for each code point, so positions in the edited text and
    // in the shown text stay the same.
    const std::string text = Lower(el.get_attr("type", "")) == "password"
                                 ? Utf32ToUtf8(std::u32string(value.size(), U'\u2022'))
                                 : edit.Utf8();
    // The width of the first n characters as they are shown, which turns caret and selection
    // positions into pixels. It must mask passwords just as the text above does, or the caret
    // would stand between the wrong bullets.
    auto prefixWidth = [&](size_t n) {
        return htmlayout::TextWidth(*font, Lower(el.get_attr("type", "")) == "password"
                                                ? Utf32ToUtf8(std::u32string(n, U'\u2022'))
                                                : Utf32ToUtf8(value.substr(0, n)));
    };
    // Keep the caret inside the box.
    const int caretX = prefixWidth(edit.Caret());
    // With a box 100 wide, the caret at 130 and no scrolling, the offset becomes 31 and the caret
    // lands on 99, the last pixel. The next line handles the other side: a caret at 20 then sets
    // the offset to 20 and stands at the left edge. The offset is kept in the edit state between
    // drawings.
    if (caretX - edit.scroll > content.width - 1) edit.scroll = caretX - content.width + 1;
    if (caretX - edit.scroll < 0) edit.scroll = caretX;
    // Centres the line in height. If the font is taller than the box, the text starts at the top
    // edge instead of above it.
    const double top = content.y + std::max(0, (content.height - fm.height) / 2);
    cairo_save(cr);
    // Scrolled text is wider than the box and would otherwise run over the border and its
    // neighbours.
    cairo_rectangle(cr, content.x, content.y, content.width, content.height);
    cairo_clip(cr);
    const bool focused = (node->states & STATE_FOCUS) != 0;
    // The selection is filled before the text is drawn so that the letters stay readable on it.
    // Without focus neither selection nor caret is shown.
    if (focused && edit.HasSelection()) {
        const int a = prefixWidth(edit.SelectionStart()), b = prefixWidth(edit.SelectionEnd());
        FillSelection(cr, {double(content.x + a - edit.scroll), top, double(b - a), double(fm.height)});
    }
    htmlayout::DrawText(cr, *font, text, color, content.x - edit.scroll, top);
    if (focused) DrawCaret(cr, content.x + caretX - edit.scroll, top, fm.height, color);
    cairo_restore(cr);
}

// Replaces all children. The old ones are only detached here, so those in use elsewhere live on.
// Empty markup just clears the element, and the new content gets its final styles in the next
// Restyle.
void PageDocument::SetInnerHtml(Node* node, const std::string& utf8) {
    lh::element* el = ElementOf(node);
    if (!el || !doc_) return;
    while (el->get_children_count()) el->removeChild(el->get_child(0));
    if (!utf8.empty()) {
        // The library parses whole documents: take what lands in <body>.
        lh::element::ptr scratch = doc_->create_element("div", lh::string_map());
        doc_->append_children_from_utf8(*scratch, ("<html><body>" + utf8 + "</body></html>").c_str());
        // Searches depth first and stops at the first <body>. A null result means that there is
        // nothing to move.
        std::function<lh::element::ptr(const lh::element::ptr&)> body = [&](const lh::element::ptr& e) {
            if (!std::strcmp(e->get_tagName(), "body")) return e;
            for (size_t i = 0; i < e->get_children_count(); i++)
                if (auto found = body(e->get_child(static_cast<int>(i)))) return found;
            return lh::element::ptr();
        };
        if (lh::element::ptr from = body(scratch)) {
            std::vector<lh::element::ptr> moved;
            // The children are copied to a list first, because removing them while walking through
            // the same list would skip every second one.
            for (size_t i = 0; i < from->get_children_count(); i++) moved.push_back(from->get_child(static_cast<int>(i)));
            for (auto& child : moved) {
                // Taken out of the old parent before being added to the new one, so that no child
                // is ever listed under two parents.
                from->removeChild(child);
                el->appendChild(child);
            }
        }
    }
    Dirty(node);
}

// Applies all collected changes and returns the nodes whose signature differs from the last one,
// so the caller can react to those alone. With nothing pending the list is empty.
std::vector<Node*> PageDocument::Restyle() {
    std::vector<Node*> changed;
    if (!RestylePending() || !doc_) return changed;
    const lh::element::ptr root = doc_->root();
    // The subtrees to restyle, none inside another.
    std::vector<lh::element::ptr> scopes;
    if (all_) scopes.push_back(root);
    for (const auto& el : dirty_) {
        // With sibling rules a change may also affect the elements beside it, so the pass starts
        // from the parent. The root has no parent and stands for itself.
        lh::element::ptr scope = (siblingRules_ && el->parent()) ? el->parent() : el;
        lh::element::ptr top = scope;
        while (top->parent()) top = top->parent();
        if (top == root) scopes.push_back(scope);  // elements removed from the page need nothing
    }
    // Cleared before the work starts, so a change made during the pass is kept for the next one.
    all_ = false;
    dirty_.clear();
    auto within = [](const lh::element::ptr& inner, const lh::element::ptr& outer) {
        for (lh::element::ptr e = inner; e; e = e->parent())
            if (e == outer) return true;
        return false;
    };
    std::vector<lh::element::ptr> distinct;
    for (const auto& scope : scopes) {
        // A scope inside another one is covered by it. If a cell, its table and the cell again are
        // dirty, only the table remains. An equal scope is not dropped here, or duplicates would
        // remove each other; the search below keeps one of them.
        if (std::any_of(scopes.begin(), scopes.end(),
                        [&](const lh::element::ptr& other) { return other != scope && within(scope, other); }))
            continue;
        if (std::find(distinct.begin(), distinct.end(), scope) == distinct.end()) distinct.push_back(scope);
    }
    for (const auto& scope : distinct) {
        // The order matters: old rules go, the built-in sheet is applied before the page's so that
        // the page can override it, then the matched rules become computed values. Only after that
        // can init rebuild what depends on them, such as the cells of a table.
        ClearStyles(*scope);
        scope->apply_stylesheet(context_.master_css());
        scope->apply_stylesheet(author_);
        scope->parse_styles();
        scope->init();
        if (Node* node = NodeOf(scope.get())) Visit(node, [&](Node* n) {
            const size_t signature = SignatureOf(n);
            if (signature != n->styleSignature) changed.push_back(n);
            n->styleSignature = signature;
        });
    }
    return changed;
}

// --- PageContainer ---

std::string PageContainer::Resolve(const std::string& reference, const char* baseurl) const {
    // A sheet passes its own address as the base, so references in it are relative to the sheet;
    // without one they are relative to the page.
    const std::string base = (baseurl && *baseurl) ? std::string(baseurl) : page_.BaseUrl();
    return ResolveUrl(base, reference);
}

// The surface stays with the cache, and callers must neither destroy it nor keep it, as
// SetImageData may replace it.
cairo_surface_t* PageContainer::Image(const std::string& src, const char* baseurl) {
    if (src.empty()) return nullptr;
    const std::string url = Resolve(src, baseurl);
    auto it = images_.find(url);
    if (it != images_.end()) return it->second;
    // A failed load is remembered as null and not tried again. SetImageData can still fill that
    // entry once the data is there.
    const auto bytes = page_.HostOf().LoadData(url, HLRT_DATA_IMAGE, nullptr);
    cairo_surface_t* surface = bytes ? DecodeImage(*bytes) : nullptr;
    images_.emplace(url, surface);
    return surface;
}

// The address must be the absolute one under which the picture was asked for. The old surface is
// destroyed, so this must not run while a drawing uses it.
bool PageContainer::SetImageData(const std::string& url, const std::string& bytes) {
    auto it = images_.find(url);
    if (it == images_.end()) return false;
    if (it->second) cairo_surface_destroy(it->second);
    it->second = DecodeImage(bytes);
    return true;
}

// The first face of a CSS list that is installed (or that the drawing
// layer maps to an installed family); generic names as browsers here map them.
std::string PickFace(const std::string& list) {
    // Shared by all pages and keyed by the whole list, because asking fontconfig for each font
    // would be slow. A face installed later is not noticed for a list already decided.
    static std::unordered_map<std::string, std::string> picked;
    auto it = picked.find(list);
    if (it != picked.end()) return it->second;
    std::string choice;
    size_t start = 0;
    // Goes through the names between commas until one fits. After the last name start lies one
    // past the length, which ends the loop. An empty list makes one pass with an empty name and
    // falls back to the default.
    while (start <= list.size() && choice.empty()) {
        size_t end = list.find(',', start);
        if (end == std::string::npos) end = list.size();
        std::string name = list.substr(start, end - start);
        // Strips spaces and quotes at both ends. A name made of nothing else becomes empty: the
        // first call erases it all, and in the second npos + 1 wraps to 0, which is harmless.
        name.erase(0, name.find_first_not_of(" \t\"'"));
        name.erase(name.find_last_not_of(" \t\"'") + 1);
        const std::string lower = Lower(name);
        if (lower == "serif") choice = "Times New Roman";
        else if (lower == "sans-serif") choice = "DejaVu Sans";
        else if (lower == "monospace") choice = "DejaVu Sans Mono";
        else if (!name.empty()) {
            const std::string family = gdi::FamilyFor(name);
            // A different family in return means that the drawing layer has a substitute for this
            // name. The original name is kept, as the mapping happens again when the font is used.
            if (Lower(family) != lower) {
                choice = name;  // a Windows face the drawing layer knows
            } else {
                // Asks for the installed fonts of exactly this family. FcFontList only lists
                // matches, whereas a normal font match would always offer some substitute and so
                // accept every name.
                FcPattern* pattern = FcPatternCreate();
                FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(name.c_str()));
                FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, nullptr);
                FcFontSet* fonts = FcFontList(nullptr, pattern, objects);
                if (fonts && fonts->nfont > 0) choice = name;
                if (fonts) FcFontSetDestroy(fonts);
                FcObjectSetDestroy(objects);
                FcPatternDestroy(pattern);
            }
        }
        start = end + 1;
    }
    if (choice.empty()) choice = "Times New Roman";
    picked.emplace(list, choice);
    return choice;
}

lh::uint_ptr PageContainer::create_font(const lh::tchar_t* faceName, int size, int weight, lh::font_style italic,
                                        unsigned int decoration, lh::font_metrics* fm) {
    auto* font = new Font;
    const std::string face = PickFace(faceName ? faceName : "");
    LOGFONTA& lf = font->logFont;
    // A negative height asks for the size of the letters and not of the line cell, which is what a
    // CSS font size means. Zero would select a default size, so the smallest is 1.
    lf.lfHeight = -std::max(size, 1);
    lf.lfWeight = weight;
    lf.lfItalic = italic == lh::fontStyleItalic;
    lf.lfUnderline = (decoration & lh::font_decoration_underline) != 0;
    lf.lfStrikeOut = (decoration & lh::font_decoration_linethrough) != 0;
    std::strncpy(lf.lfFaceName, face.c_str(), LF_FACESIZE - 1);
    font->overline = (decoration & lh::font_decoration_overline) != 0;
    font->metrics = gdi::MetricsOf(lf);
    if (fm) {
        fm->ascent = font->metrics.ascent;
        fm->descent = font->metrics.descent;
        fm->height = font->metrics.height;
        // The height of a small x is estimated as half the ascent, as the metrics used here are
        // ascent, descent and height. It is never 0.
        fm->x_height = std::max(1, font->metrics.ascent / 2);
        // Blanks are worth drawing only where they show, as under an underline or in italic text.
        fm->draw_spaces = lf.lfItalic || decoration;
    }
    return reinterpret_cast<lh::uint_ptr>(font);
}

void PageContainer::draw_list_marker(lh::uint_ptr hdc, const lh::list_marker& marker) {
    cairo_t* cr = Cr(hdc);
    if (!marker.image.empty()) {
        if (cairo_surface_t* image = Image(marker.image, marker.baseurl))
            DrawPicture(cr, image, BoxOf(marker.pos), {}, marker.pos.x, marker.pos.y, marker.pos.width,
                        marker.pos.height, false, false);
        return;
    }
    const Color color = ColorOf(marker.color);
    const Box box = BoxOf(marker.pos);
    cairo_save(cr);
    cairo_set_source_rgba(cr, color.r, color.g, color.b, color.a);
    if (marker.marker_type == lh::list_style_type_square) {
        cairo_rectangle(cr, box.x, box.y, box.w, box.h);
        cairo_fill(cr);
    } else {
        // Every marker type other than the square ends up here as a round one: outlined for a
        // circle and filled for the rest. A box 6 wide gives a radius of 3.
        cairo_arc(cr, box.x + box.w / 2, box.y + box.h / 2, box.w / 2, 0, 2 * M_PI);
        if (marker.marker_type == lh::list_style_type_circle) {
            cairo_set_line_width(cr, 1);
            cairo_stroke(cr);
        } else {
            cairo_fill(cr);
        }
    }
    cairo_restore(cr);
}

void PageContainer::draw_background(lh::uint_ptr hdc, const lh::background_paint& bg) {
    cairo_t* cr = Cr(hdc);
    const Radii radii = RadiiOf(bg.border_radius);
    // The root's colour has already been painted over the whole view by Draw. Its picture is still
    // drawn below.
    if (!bg.is_root) FillBox(cr, BoxOf(bg.clip_box), radii, ColorOf(bg.color));
    if (bg.image.empty()) return;
    cairo_surface_t* image = Image(bg.image, bg.baseurl.c_str());
    if (!image) return;
    // An axis repeats if the value is "repeat" or names that axis; "no-repeat" matches neither.
    const bool repeatX = bg.repeat == lh::background_repeat_repeat || bg.repeat == lh::background_repeat_repeat_x;
    const bool repeatY = bg.repeat == lh::background_repeat_repeat || bg.repeat == lh::background_repeat_repeat_y;
    DrawPicture(cr, image, BoxOf(bg.clip_box), radii, bg.position_x, bg.position_y, bg.image_size.width,
                bg.image_size.height, repeatX, repeatY);
}

void PageContainer::draw_borders(lh::uint_ptr hdc, const lh::borders& borders, const lh::position& pos, bool) {
    auto side = [](const lh::border& b) {
        Side s;
        s.width = b.width;
        // Relies on LineStyle having the same order and values as the library's border styles. A
        // change to either needs a table here.
        s.style = static_cast<LineStyle>(b.style);
        s.color = ColorOf(b.color);
        return s;
    };
    // DrawBorders takes the sides in the order left, top, right, bottom, not in the CSS order that
    // starts at the top.
    const Side sides[4] = {side(borders.left), side(borders.top), side(borders.right), side(borders.bottom)};
    DrawBorders(Cr(hdc), BoxOf(pos), sides, RadiiOf(borders.radius));
}

// A relative base is resolved against the current one. The result replaces the page's base address
// and affects everything resolved or recorded afterwards.
void PageContainer::set_base_url(const lh::tchar_t* base_url) {
    if (base_url && *base_url) page_.MutableBaseUrl() = ResolveUrl(page_.BaseUrl(), base_url);
}

void PageContainer::transform_text(lh::tstring& text, lh::text_transform tt) {
    // Stays null if no transformation applies, and the text is then left alone.
    gchar* changed = nullptr;
    if (tt == lh::text_transform_uppercase) changed = g_utf8_strup(text.c_str(), -1);
    else if (tt == lh::text_transform_lowercase) changed = g_utf8_strdown(text.c_str(), -1);
    else if (tt == lh::text_transform_capitalize && !text.empty()) {
        // Not g_utf8_next_char: its table is data, which a lazily mapped glib cannot give.
        const gchar* second = g_utf8_find_next_char(text.c_str(), nullptr);
        // Changing case can change the number of bytes, so the first character is converted into a
        // new string and the rest is joined to it. That joined string is complete before it
        // replaces text, into which second still points.
        gchar* first = g_utf8_strup(text.c_str(), second - text.c_str());
        text = std::string(first) + second;
        g_free(first);
        return;
    }
    if (changed) {
        text = changed;
        g_free(changed);
    }
}

// Both strings are also results: text receives the sheet, and baseurl its absolute address, so
// that references inside the sheet resolve against it. A sheet that fails to load is remembered as
// empty and not asked for again.
void PageContainer::import_css(lh::tstring& text, const lh::tstring& url, lh::tstring& baseurl) {
    const std::string full = Resolve(url, baseurl.c_str());
    auto it = css_.find(full);
    if (it == css_.end()) {
        const auto bytes = page_.HostOf().LoadData(full, HLRT_DATA_STYLE, nullptr);
        it = css_.emplace(full, bytes ? *bytes : std::string()).first;
    }
    text = it->second;
    baseurl = full;
    if (capturingLinks) sheets.push_back({text, full, ""});
}

void PageContainer::get_client_rect(lh::position& client) const {
    // Read from the host on each call, so a resized view takes effect at the next layout without
    // being told to the container.
    client = lh::position(0, 0, page_.HostOf().ViewWidth(), page_.HostOf().ViewHeight());
}

void PageContainer::get_media_features(lh::media_features& media) const {
    media.type = lh::media_type_screen;
    // The view is reported as the whole device, so width and device-width queries give the same
    // answer.
    media.width = media.device_width = page_.HostOf().ViewWidth();
    media.height = media.device_height = page_.HostOf().ViewHeight();
    media.color = 8;
    media.monochrome = 0;
    media.color_index = 256;
    media.resolution = 96;
}

std::shared_ptr<lh::element> PageContainer::create_element(const lh::tchar_t* tagIn, const lh::string_map&,
                                                           const std::shared_ptr<lh::document>& doc) {
    const std::string tag = tagIn ? tagIn : "";
    // This class carries no engine state, so the engine does not see <style> elements as nodes.
    if (tag == "style") return std::make_shared<StyleElement>(doc);
    // Null leaves the tag to the library's own class, which is no Node either, so scripts do not
    // appear among an element's children.
    if (tag == "script") return nullptr;
    if (tag == "div") return std::make_shared<Element<lh::el_div>>(doc);
    if (tag == "body") return std::make_shared<Element<lh::el_body>>(doc);
    if (tag == "p") return std::make_shared<Element<lh::el_para>>(doc);
    if (tag == "img") return std::make_shared<Element<lh::el_image>>(doc);
    if (tag == "a") return std::make_shared<Element<lh::el_anchor>>(doc);
    if (tag == "br") return std::make_shared<Element<lh::el_break>>(doc);
    if (tag == "font") return std::make_shared<Element<lh::el_font>>(doc);
    if (tag == "table") return std::make_shared<Element<lh::el_table>>(doc);
    if (tag == "tr") return std::make_shared<Element<lh::el_tr>>(doc);
    if (tag == "td" || tag == "th") return std::make_shared<Element<lh::el_td>>(doc);
    if (tag == "link") return std::make_shared<Element<lh::el_link>>(doc);
    if (tag == "title") return std::make_shared<Element<lh::el_title>>(doc);
    if (tag == "base") return std::make_shared<Element<lh::el_base>>(doc);
    // Unknown tags get the general class and still count as nodes. A tag given a class of its own
    // above must also be added to WithElement.
    return std::make_shared<Element<lh::html_tag>>(doc);
}

// Standards mode needs a doctype at the start (after white space and comments).
bool IsQuirksMarkup(const std::string& utf8) {
    // Skips a UTF-8 byte order mark, which would otherwise hide the doctype behind it.
    size_t i = utf8.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    for (;;) {
        while (i < utf8.size() && std::isspace(static_cast<unsigned char>(utf8[i]))) i++;
        if (utf8.compare(i, 4, "<!--") != 0) break;
        const size_t end = utf8.find("-->", i + 4);
        // A comment that never ends swallows the rest of the text, so no doctype can follow.
        if (end == std::string::npos) return true;
        i = end + 3;
    }
    // Looks at nine characters, the length of "<!doctype", in any case. What follows is not
    // examined, so every doctype selects standards mode.
    return Lower(utf8.substr(i, 9)) != "<!doctype";
}

}  // namespace

// Only the first user switches the self-reference on; further ones are just counted. Each call
// needs a matching Unuse, or the element is never released.
void Node::Use() {
    if (uses_++ == 0) KeepAlive(true);
}

void Node::Unuse() {
    // Surplus calls are ignored, so the count never drops below zero.
    if (uses_ > 0 && --uses_ == 0) KeepAlive(false);  // may be the last reference: nothing after this
}

// The mode is decided from the raw text, since the page needs it when it is made. Null means that
// no root element came out, and the half-made page is then destroyed. The host is kept by
// reference and must outlive the page.
std::unique_ptr<Document> Document::Parse(const std::string& utf8, const std::string& baseUrl, Host& host) {
    auto page = std::make_unique<PageDocument>(host, baseUrl, IsQuirksMarkup(utf8));
    if (!page->Load(utf8)) return nullptr;
    return page;
}

// Null for a null node or one whose document has gone, so callers can use it to test whether a
// kept node still has a page.
Document* Document::Of(Node* node) {
    lh::element* el = ElementOf(node);
    return el ? OwnerOf(*el) : nullptr;
}

}  // namespace htmlayout
