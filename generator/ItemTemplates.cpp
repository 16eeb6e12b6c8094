/*
 * Builds the JavaScript assignments that hold a top-level item's HTML with placeholders where the
 * real values belong. MakeItemTemplate fills a dummy item with placeholder texts and renders it
 * twice through Render, changing only the item and folder numbers. MarkNumbers compares the two
 * results to find where a number was written, and the marked text is then escaped for a JavaScript
 * string. WriteItemTemplates does this for the three kinds and adds the two bar templates.
 */
#include "generator/ItemTemplates.h"

#include <stdexcept>

#include "document/MenuSettings.h"
#include "generator/GenerationContext.h"
#include "generator/MenuTree.h"
#include "generator/TemplateText.h"
#include "generator/TopLevelBar.h"
#include "document/MenuSettingsKeys.h"

using namespace MenuKey;

namespace {

// The item and folder numbers of the two renderings. Each pair differs from
// the other in every digit and has the same length, so the renderings line up
// character by character and differ exactly where a number was written.
struct Numbers {
    int item;
    int folder;
};
// Item and folder share their first three digits, so a number can only be recognised by comparing
// all four.
constexpr Numbers kFirst{1002, 1005};
constexpr Numbers kSecond{2113, 2116};

// Indexed by the kind argument, so the order must stay 0, 1, 2 as Render tests it.
const char* const kNames[] = {"File", "Fold", "Sep"};

bool Render(int kind, const CMenuSettings& s, GenerationContext& context, const CString& menuName,
            const TreeDescription& dummy, Numbers numbers, CString& markup) {
    return RenderThroughTempFile(
        [&](std::ostream& out) {
            if (kind == 2) {
                WriteTopLevelSeparator(out, s, context, menuName);
                return;
            }
            bool isFolder = kind == 1;
            WriteTopLevelItemCell(out, s, context, menuName, numbers.item, numbers.folder, isFolder,
                                  dummy);
            WriteTopLevelItemContent(out, s, context, menuName, numbers.item, numbers.folder,
                                     isFolder, dummy);
            out << "</td>\n";
            // The cell is closed in either orientation, but the row only when the orientation is
            // not 0.
            if (s.Int(kOrientation) != 0) out << "</tr>";
        },
        markup);
}

CString Digits(int number) {
    CString text;
    text.Format("%d", number);
    return text;
}

// The first rendering with "(menuind)" and "(foldind)" where the two renderings
// hold the first and second item or folder number.
CString MarkNumbers(const CString& first, const CString& second) {
    // Renderings of unequal length cannot be compared position by position, so the first is
    // returned unmarked.
    if (first.GetLength() != second.GetLength()) return first;
    const CString firstItem = Digits(kFirst.item), secondItem = Digits(kSecond.item);
    const CString firstFolder = Digits(kFirst.folder), secondFolder = Digits(kSecond.folder);
    const int width = firstItem.GetLength();
    CString marked;
    for (int i = 0; i < first.GetLength();) {
        CString a = first.Mid(i, width), b = second.Mid(i, width);
        // Both sides must match. A width of 1002 that comes from a setting reads 1002 in both
        // renderings and stays as it is; 1002 against 2113 becomes the placeholder.
        if (a == firstItem && b == secondItem) {
            marked += "(menuind)";
            i += width;
        } else if (a == firstFolder && b == secondFolder) {
            marked += "(foldind)";
            i += width;
        } else {
            marked += first[i];
            ++i;
        }
    }
    return marked;
}

}  // namespace

CString MakeItemTemplate(int kind, const CMenuSettings& s, GenerationContext& context,
                         const CString& menuName) {
    if (kind < 0 || kind > 2) throw std::invalid_argument("item template kind out of range");
    TreeDescription dummy("(menuurl)", 0, "(menuurl)", CString(), "(menutxt)", CString(), CString(),
                          "(trgframe)");
    dummy.index = 0;
    if (context.leftIcons != 0 && s.Int(kIconColumnWidth) > 0) dummy.Extras().LeftIcon = "(icon)";
    dummy.Extras().BgColor = "(bgcol)";
    dummy.Extras().TextColor = "(textcol)";
    dummy.Extras().PopupWidth = "(popw)";
    dummy.Extras().StatusText = "(status)";
    dummy.Extras().PopupBgColor = "(popbg)";
    dummy.Extras().TextStyle = "(fontst)";

    CString first, second, text;
    // A failed first rendering skips the second. Either failure leaves the text empty, yet the
    // assignment line is still returned.
    if (Render(kind, s, context, menuName, dummy, kFirst, first) &&
        Render(kind, s, context, menuName, dummy, kSecond, second))
        text = EscapeTemplateText(MarkNumbers(first, second));
    return "window." + menuName + "templ" + kNames[kind] + " = \"" + text + "\";\n";
}

void WriteItemTemplates(std::ostream& out, const CMenuSettings& s, GenerationContext& context,
                        const CString& menuName) {
    CString fold = MakeItemTemplate(1, s, context, menuName);
    CString file = MakeItemTemplate(0, s, context, menuName);
    CString separator = MakeItemTemplate(2, s, context, menuName);
    out << fold << file << separator << MakeBarTemplate(true, s, context, menuName)
        << MakeBarTemplate(false, s, context, menuName);
}
