#include "generator/base/FileDescription.h"

#include "generator/base/TreeDescription.h"

FileDescription::FileDescription(int depth, int index, const CString& link, const CString& secondLink,
                                 const CString& text, const CString& textPrefix,
                                 const CString& textSuffix, const CString& icon, const CString& frame,
                                 const CString& leftIcon, const CString& rightIcon)
    : depth(depth),
      icon(icon),
      index(index),
      link(link),
      text(text),
      textPrefix(textPrefix),
      textSuffix(textSuffix),
      secondLink(secondLink),
      frame(frame),
      LeftIcon(leftIcon),
      RightIcon(rightIcon) {
    this->frame.Trim();
}

TreeDescription* FileDescription::GetTopLevelParent() const {
    // Climbs while the entry below a folder is itself below the top level.
    TreeDescription* result = nullptr;
    const FileDescription* entry = this;
    while (entry->parent != nullptr && entry->depth >= 1) {
        result = entry->parent;
        entry = entry->parent;
    }
    return result;
}

bool IsNumber(const CString& text) {
    if (text.IsEmpty()) return false;
    for (int i = 0; i < text.GetLength(); ++i)
        if (text[i] < '0' || text[i] > '9') return false;
    return true;
}
