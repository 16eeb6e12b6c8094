/*
 * Reduces a bitmap to at most 256 colours by merging similar ones in an octree. ConvertToPalette
 * goes over the source twice: first AddColor takes in the pixels and folds subtrees whenever there
 * are too many leaves, then, once BuildPalette has numbered the end nodes, PaletteIndex finds each
 * pixel's entry by the same descent. The transparent key comes last, as it works on the finished
 * palette and indices.
 */
#include "imageplugin/Octree.h"

#include <limits>

namespace glintwork {

struct OctreeQuantizer::Node {
    int level = 0;
    bool leaf = false;
    bool inReducibleList = false;
    long pixelCount = 0;
    long redSum = 0, greenSum = 0, blueSum = 0;
    int paletteIndex = -1;
    int childCount = 0;
    std::array<std::unique_ptr<Node>, 8> children;
    Node* next = nullptr;
    Node* previous = nullptr;
};

namespace {

// Takes one bit of each channel, highest first, so level must be 0 to 7. Red 200, green 100, blue
// 50 give bits 1, 0, 0 at level 0, child 4, and 1, 1, 0 at level 1, child 6.
int ChildIndex(int level, int red, int green, int blue) {
    int bit = 7 - level;
    return (((red >> bit) & 1) << 2) | (((green >> bit) & 1) << 1) | ((blue >> bit) & 1);
}

}  // namespace

// NewNode reads maxLevel_ and may change leafCount_, so both must stay declared before root_.
OctreeQuantizer::OctreeQuantizer() : root_(NewNode(0)) {}
OctreeQuantizer::~OctreeQuantizer() = default;

OctreeQuantizer::Node* OctreeQuantizer::NewNode(int level) {
    auto node = new Node;
    node->level = level;
    if (level >= maxLevel_) {
        node->leaf = true;
        ++leafCount_;
    }
    return node;
}

void OctreeQuantizer::AddColor(int red, int green, int blue) {
    Node* node = root_.get();
    // Inner nodes keep sums too, so that one can turn into a leaf later with its average complete.
    for (;;) {
        node->redSum += red;
        node->greenSum += green;
        node->blueSum += blue;
        ++node->pixelCount;
        if (node->leaf || node->level >= maxLevel_) break;
        int index = ChildIndex(node->level, red, green, blue);
        if (!node->children[index]) {
            node->children[index].reset(NewNode(node->level + 1));
            ++node->childCount;
        }
        // A node is listed from its second child on; folding a chain that ends in one leaf would
        // free nothing.
        if (node->childCount > 1 && !node->inReducibleList) {
            // Newest first in its level's list.
            Node*& head = reducible_[node->level];
            node->next = head;
            node->previous = nullptr;
            if (head) head->previous = node;
            head = node;
            node->inReducibleList = true;
        }
        node = node->children[index].get();
    }
    while (leafCount_ > kMaxColors) ReduceOnce();
}

void OctreeQuantizer::Unlink(Node& node) {
    if (!node.inReducibleList) return;
    if (node.previous) node.previous->next = node.next;
    else reducible_[node.level] = node.next;
    if (node.next) node.next->previous = node.previous;
    node.next = node.previous = nullptr;
    node.inReducibleList = false;
}

void OctreeQuantizer::DeleteDescendants(Node& node) {
    for (auto& child : node.children) {
        if (!child) continue;
        DeleteDescendants(*child);
        // A listed child must leave its list before it is freed, or reducible_ would keep a
        // dangling pointer.
        Unlink(*child);
        if (child->leaf) --leafCount_;
        child.reset();
    }
    node.childCount = 0;
}

// Folds one node of the deepest level that has any listed. Each of its children leads to a single
// leaf by then, so folding three children removes three leaves and adds one.
void OctreeQuantizer::ReduceOnce() {
    int level = 7;
    while (level >= 0 && !reducible_[level]) --level;
    if (level < 0) return;
    // The smallest pixel count; on a tie the first in list order.
    Node* chosen = reducible_[level];
    for (Node* n = chosen->next; n; n = n->next)
        if (n->pixelCount < chosen->pixelCount) chosen = n;
    Unlink(*chosen);
    DeleteDescendants(*chosen);
    chosen->leaf = true;
    ++leafCount_;
    // Nothing deeper branches any more, so descents can end one level below the chosen node:
    // folding at level 5 lowers maxLevel_ to 6.
    if (chosen->level < maxLevel_ - 1) maxLevel_ = chosen->level + 1;
}

void OctreeQuantizer::Number(Node& node, std::vector<Argb>& palette, bool& tooMany) {
    if (node.leaf || node.level == maxLevel_) {
        if (palette.size() >= static_cast<size_t>(kMaxColors)) {
            tooMany = true;
            return;
        }
        node.paletteIndex = static_cast<int>(palette.size());
        // A numbered node has seen at least one pixel, so no division is by zero. The averages
        // truncate: reds 10 and 13 give 11.
        palette.push_back(MakeArgb(255, static_cast<int>(node.redSum / node.pixelCount),
                                   static_cast<int>(node.greenSum / node.pixelCount),
                                   static_cast<int>(node.blueSum / node.pixelCount)));
        return;
    }
    for (auto& child : node.children)
        if (child && !tooMany) Number(*child, palette, tooMany);
}

bool OctreeQuantizer::BuildPalette(std::vector<Argb>& palette) {
    palette.clear();
    bool tooMany = false;
    Number(*root_, palette, tooMany);
    return !tooMany;
}

int OctreeQuantizer::PaletteIndex(int red, int green, int blue) const {
    const Node* node = root_.get();
    // Stops where Number stopped, so colours merged into one node share its index, even a colour
    // that was never added.
    while (!node->leaf && node->level != maxLevel_) {
        const Node* child = node->children[ChildIndex(node->level, red, green, blue)].get();
        if (!child) return -1;
        node = child;
    }
    return node->paletteIndex;
}

namespace {

long Distance(Argb a, Argb b) {
    long dr = RedOf(a) - RedOf(b), dg = GreenOf(a) - GreenOf(b), db = BlueOf(a) - BlueOf(b);
    return dr * dr + dg * dg + db * db;
}

// Moves the pixels that merged into the transparent entry without being the key.
bool MoveOffTransparentEntry(const Bitmap& source, Argb key, int transparentIndex,
                             IndexedBitmap& out) {
    Argb transparentColor = out.palette[transparentIndex];
    auto isTransparentColored = [&](size_t i) {
        return SameRgb(out.palette[out.indices[i]], transparentColor);
    };
    bool strayFound = false;
    for (size_t i = 0; i < out.indices.size() && !strayFound; ++i)
        strayFound = isTransparentColored(i) && !SameRgb(source.Pixels()[i], key);
    if (!strayFound || out.palette.size() == 1) return true;

    // Distance is measured from the transparent entry, not from the stray pixels, so all strays
    // move to one entry; on a tie the lower index wins.
    int nearest = -1;
    long best = std::numeric_limits<long>::max();
    for (size_t e = 0; e < out.palette.size(); ++e) {
        if (SameRgb(out.palette[e], transparentColor)) continue;
        long d = Distance(out.palette[e], transparentColor);
        if (d < best) best = d, nearest = static_cast<int>(e);
    }
    if (nearest < 0) return false;
    for (size_t i = 0; i < out.indices.size(); ++i)
        if (isTransparentColored(i) && !SameRgb(source.Pixels()[i], key))
            out.indices[i] = static_cast<uint8_t>(nearest);
    return true;
}

}  // namespace

bool ConvertToPalette(const Bitmap& source, bool transparent, Argb key, IndexedBitmap& out) {
    OctreeQuantizer quantizer;
    for (Argb c : source.Pixels()) quantizer.AddColor(RedOf(c), GreenOf(c), BlueOf(c));
    out = IndexedBitmap{};
    if (!quantizer.BuildPalette(out.palette)) return false;
    out.width = source.Width();
    out.height = source.Height();
    out.indices.resize(source.Pixels().size());
    for (size_t i = 0; i < out.indices.size(); ++i) {
        Argb c = source.Pixels()[i];
        int index = quantizer.PaletteIndex(RedOf(c), GreenOf(c), BlueOf(c));
        if (index < 0) return false;
        out.indices[i] = static_cast<uint8_t>(index);
    }
    if (!transparent) return true;
    int transparentIndex = quantizer.PaletteIndex(RedOf(key), GreenOf(key), BlueOf(key));
    if (transparentIndex < 0) return true;  // the key does not occur: nothing is transparent
    // Clears the alpha but keeps the RGB, which MoveOffTransparentEntry still compares against.
    out.palette[transparentIndex] &= 0x00FFFFFF;
    return MoveOffTransparentEntry(source, key, transparentIndex, out);
}

}  // namespace glintwork
