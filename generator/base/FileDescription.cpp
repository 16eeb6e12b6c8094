/*
 * Gives menu entries value semantics while their seldom used texts live in a separately owned
 * block. Reads go through a const accessor that falls back to one shared empty block; writes go
 * through Extras, which allocates on first use. Copying duplicates the block but shares the parent
 * pointer, so a copy still refers to the same folder.
 */
#include "generator/base/FileDescription.h"

#include <utility>

#include "generator/base/TreeDescription.h"

namespace {

// Has to outlive every entry, because the text accessors return references into it.
const FileDescriptionExtras kNoExtras;

}  // namespace

// A field added to the struct must be tested here as well, or SetExtras would discard a block in
// which only that field is set.
bool FileDescriptionExtras::IsEmpty() const {
    return icon.IsEmpty() && textPrefix.IsEmpty() && textSuffix.IsEmpty() && LeftIcon.IsEmpty() &&
           RightIcon.IsEmpty() && BgColor.IsEmpty() && TextColor.IsEmpty() && PopupWidth.IsEmpty() &&
           StatusText.IsEmpty() && PopupBgColor.IsEmpty() && TextStyle.IsEmpty() && lastmod.IsEmpty();
}

FileDescription::FileDescription(int depth, int index, const CString& link, const CString& secondLink,
                                 const CString& text, const CString& textPrefix,
                                 const CString& textSuffix, const CString& icon, const CString& frame,
                                 const CString& leftIcon, const CString& rightIcon)
    : depth(depth),
      index(index),
      link(link),
      text(text),
      secondLink(secondLink),
      frame(frame) {
    // The parameter of the same name hides the member, hence the explicit this.
    this->frame.Trim();
    // Leaves the block unallocated, so HasExtras stays false for a plain entry.
    if (icon.IsEmpty() && textPrefix.IsEmpty() && textSuffix.IsEmpty() && leftIcon.IsEmpty() &&
        rightIcon.IsEmpty())
        return;
    FileDescriptionExtras& extras = Extras();
    extras.icon = icon;
    extras.textPrefix = textPrefix;
    extras.textSuffix = textSuffix;
    extras.LeftIcon = leftIcon;
    extras.RightIcon = rightIcon;
}

// Written out because the owning pointer cannot be copied. A new member has to be added to this
// list, or copies silently get its default.
FileDescription::FileDescription(const FileDescription& other)
    : depth(other.depth),
      index(other.index),
      link(other.link),
      text(other.text),
      secondLink(other.secondLink),
      frame(other.frame),
      priority(other.priority),
      changefreq(other.changefreq),
      parent(other.parent),
      extras_(other.extras_ ? std::make_unique<FileDescriptionExtras>(*other.extras_) : nullptr) {}

FileDescription& FileDescription::operator=(const FileDescription& other) {
    if (this != &other) {
        // The full copy is made before anything in this object changes, so an exception during
        // copying leaves the target as it was.
        FileDescription copy(other);
        *this = std::move(copy);
    }
    return *this;
}

const FileDescriptionExtras& FileDescription::extras() const { return extras_ ? *extras_ : kNoExtras; }

FileDescriptionExtras& FileDescription::Extras() {
    if (!extras_) extras_ = std::make_unique<FileDescriptionExtras>();
    return *extras_;
}

void FileDescription::SetExtras(FileDescriptionExtras&& extras) {
    // Also drops a block the entry already had, so passing empty texts clears the earlier ones.
    if (extras.IsEmpty())
        extras_.reset();
    else
        Extras() = std::move(extras);
}

TreeDescription* FileDescription::GetTopLevelParent() const {
    // Climbs while the entry below a folder is itself below the top level.
    TreeDescription* result = nullptr;
    const FileDescription* entry = this;
    // From an item at depth 2 the climb visits the folder at depth 1, then the one at depth 0, and
    // stops there. The depth test keeps the root, at -1, from being returned.
    while (entry->parent != nullptr && entry->depth >= 1) {
        result = entry->parent;
        entry = entry->parent;
    }
    return result;
}

// Signs, spaces and decimal points fail: "12" passes, "-1" and "1.5" do not. Length is not
// limited, so a passing text may still overflow an int.
bool IsNumber(const CString& text) {
    if (text.IsEmpty()) return false;
    for (int i = 0; i < text.GetLength(); ++i)
        if (text[i] < '0' || text[i] > '9') return false;
    return true;
}
