/*
 * Compares schemes and merges one into another. Update first turns away a source without data or
 * with another file name, then either takes the source whole, reduces this scheme to a simple one,
 * or merges file by file and reports whether a file differed.
 */
#include "skins/Scheme.h"

#include <boost/algorithm/string/predicate.hpp>

bool SchemeComponent::operator==(const SchemeComponent& other) const {
    return name == other.name && kind == other.kind && data == other.data;
}

bool Scheme::operator==(const Scheme& other) const {
    if (name != other.name || type != other.type || style != other.style ||
        orientation != other.orientation || qbs != other.qbs)
        return false;
    // A simple scheme consists of its scheme file alone, so leftover bitmap parts do not count.
    if (style == 0)
        return true;
    // With equal sizes and the same name order in both sets, the two can be walked in step below.
    if (qbb != other.qbb || images.size() != other.images.size())
        return false;
    auto theirs = other.images.begin();
    for (const SchemeComponent& image : images)
        if (image != *theirs++)
            return false;
    return true;
}

bool Scheme::Update(const Scheme& other) {
    if (other.qbs.data.empty())
        return false;
    if (!qbs.data.empty() && !boost::algorithm::iequals(qbs.name, other.qbs.name))
        throw Exception(Utils::FormatMessage("cannot update \"%1%\" scheme with \"%2%\"", qbs.name,
                                             other.qbs.name));
    if (qbs.data.empty() || (style == 0 && other.style == 1)) {
        *this = other;
        return true;
    }
    if (style == 1 && other.style == 0) {
        // Without a bitmap-path file the scheme is simple; keeping the bitmap
        // style would make a record that the database refuses.
        qbs = other.qbs;
        qbb = SchemeComponent();
        images.clear();
        style = 0;
        return true;
    }
    bool changed = false;
    if (qbs != other.qbs) {
        qbs = other.qbs;
        changed = true;
    }
    if (style == 1 && other.style == 1) {
        if (qbb != other.qbb) {
            qbb = other.qbb;
            changed = true;
        }
        // Images that only this scheme has are kept. The search is linear because the set orders
        // names byte-wise, while here "Logo.gif" and "logo.gif" are the same image.
        for (const SchemeComponent& image : other.images) {
            auto mine = images.begin();
            while (mine != images.end() && !boost::algorithm::iequals(mine->name, image.name))
                ++mine;
            if (mine == images.end()) {
                images.insert(image);
                changed = true;
            } else if (mine->data != image.data) {
                // Set elements are constant, so a change means erase and insert; the other
                // scheme's spelling of the name comes with it.
                images.erase(mine);
                images.insert(image);
                changed = true;
            }
        }
    }
    return changed;
}
