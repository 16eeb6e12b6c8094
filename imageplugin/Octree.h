#pragma once
// Reduction of a 32-bit bitmap to an 8-bit palette image with an octree
// quantizer of at most 256 colours.
#include "imageplugin/Bitmap.h"

#include <array>
#include <memory>
#include <vector>

namespace glintwork {

class OctreeQuantizer {
public:
    static constexpr int kMaxColors = 256;

    OctreeQuantizer();
    ~OctreeQuantizer();
    OctreeQuantizer(const OctreeQuantizer&) = delete;
    OctreeQuantizer& operator=(const OctreeQuantizer&) = delete;

    // Adds one colour, then reduces the tree until it has at most 256 leaves.
    void AddColor(int red, int green, int blue);
    // Numbers the leaves depth first; false when more than 256 colours result.
    bool BuildPalette(std::vector<Argb>& palette);
    // The palette index of a colour, or -1 when the tree has no node for it.
    int PaletteIndex(int red, int green, int blue) const;

private:
    struct Node;
    Node* NewNode(int level);
    void ReduceOnce();
    void DeleteDescendants(Node& node);
    void Unlink(Node& node);
    void Number(Node& node, std::vector<Argb>& palette, bool& tooMany);

    int maxLevel_ = 8;
    int leafCount_ = 0;
    std::array<Node*, 8> reducible_{};
    std::unique_ptr<Node> root_;
};

// The palette image of `source` (its alpha ignored). With `transparent`, the
// entry that `key` falls into gets alpha 0, and other colours that fell into
// that entry move to the nearest other entry; false when that cannot be done.
bool ConvertToPalette(const Bitmap& source, bool transparent, Argb key, IndexedBitmap& out);

}  // namespace glintwork
