/*
 * Builds the option tree one top-level group at a time. A table pairs each group's title with the
 * catalogue call that fills it; the loop creates the group, fills it and hangs it under the root.
 * The table's order is therefore the order in which visitors meet the groups. Two of the fillers
 * also return an option to which a direct pointer is kept.
 */
#include "document/SchemeOptions.h"

#include "document/OptionCatalogue.h"

namespace Document {

namespace {
const SchemeOption::Key kNoKey{0, SchemeOption::KindNone};
}

SchemeOptions::SchemeOptions() : root_(SchemeOption::TypeGroup, CString(), CString(), CString(), kNoKey) {}

void SchemeOptions::Build() {
    root_ = SchemeOption(SchemeOption::TypeGroup, "Scheme", CString(), CString(), kNoKey);
    // Replacing the root drops its hold on the old options, so these pointers may already dangle;
    // they stay null until the fillers set them.
    orientation_ = nullptr;
    name_ = nullptr;

    struct GroupBuilder {
        const char* name;
        void (*fill)(SchemeOption& group, SchemeOptions& options);
    };
    static const GroupBuilder builders[] = {
        {"Output", [](SchemeOption& g, SchemeOptions& o) { o.name_ = OptionCatalogue::BuildOutput(g); }},
        {"Top-level menu",
         [](SchemeOption& g, SchemeOptions& o) { o.orientation_ = OptionCatalogue::BuildTopLevelMenu(g); }},
        {"Pop-up menus", [](SchemeOption& g, SchemeOptions&) { OptionCatalogue::BuildPopupMenus(g); }},
        {"Vertical menu without popups (variable size)",
         [](SchemeOption& g, SchemeOptions&) { OptionCatalogue::BuildTreeMenu(g); }},
        {"Bitmap scheme", [](SchemeOption& g, SchemeOptions&) { OptionCatalogue::BuildBitmapScheme(g); }},
        {"Frames", [](SchemeOption& g, SchemeOptions&) { OptionCatalogue::BuildFrames(g); }},
        {"Misc", [](SchemeOption& g, SchemeOptions&) { OptionCatalogue::BuildMisc(g); }},
    };
    for (const auto& builder : builders) {
        auto group = std::make_shared<SchemeOption>(SchemeOption::TypeGroup, builder.name, CString(), CString(),
                                                    kNoKey);
        builder.fill(*group, *this);
        root_.AddChild(group);
    }
}

}  // namespace Document
