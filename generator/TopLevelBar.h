#pragma once
// The visible part of a drop-down menu in the page body: the top-level bar as
// HTML tables (text items or a bitmap skin's images), the image bar drawn by the
// image plug-in, or the placeholder and item code of a dynamic menu; then the
// sound elements, the copied user images and the no-script link list.
//
// N is the menu name, "m" + object number. Item cells are "N tlm i" (i from 0
// in child order), folders open the pop-up "N mn k" (k counts folders from 1).
#include <ostream>

#include "platform/mfc/CString.h"

class CMenuSettings;
class CProjectSettings;
class FileDescription;
class TreeDescription;
struct GenerationContext;

// The whole top-level part of one drop-down menu. The project settings and the
// program folder are not used.
void WriteTopLevelMenuHtml(std::ostream& output, const CMenuSettings& settings,
                           const CProjectSettings& project, GenerationContext& context,
                           const TreeDescription& root, const CString& programFolder);

// Head, items and tail of the bar table.
void WriteTopLevelBar(std::ostream& output, const CMenuSettings& settings,
                      GenerationContext& context, const TreeDescription& root,
                      const CString& menuName);
void WriteTopLevelBarHead(std::ostream& output, const CMenuSettings& settings,
                          GenerationContext& context, const CString& menuName);
void WriteTopLevelBarTail(std::ostream& output, const CMenuSettings& settings,
                          GenerationContext& context, const CString& menuName);
void WriteTopLevelItems(std::ostream& output, const CMenuSettings& settings,
                        GenerationContext& context, const TreeDescription& root,
                        const CString& menuName);
// Only a named bitmap skin has separators between the items.
void WriteTopLevelSeparator(std::ostream& output, const CMenuSettings& settings,
                            GenerationContext& context, const CString& menuName);

// The start of item i's cell (row and cell start tag with its handlers) and
// its content. k is the folder's pop-up number. `extra` is written into the
// row start tag of a vertical bar, the cell start tag of a horizontal one;
// null for none. The item templates call both with placeholder texts.
void WriteTopLevelItemCell(std::ostream& output, const CMenuSettings& settings,
                           GenerationContext& context, const CString& menuName, int item,
                           int folder, bool isFolder, const FileDescription& entry,
                           const char* extra = nullptr);
void WriteTopLevelItemContent(std::ostream& output, const CMenuSettings& settings,
                              GenerationContext& context, const CString& menuName, int item,
                              int folder, bool isFolder, const FileDescription& entry);

// Whether an item's content sits in its own layout table (icon column, arrow
// column).
bool UsesItemLayoutTable(const CMenuSettings& settings, const GenerationContext& context);
// "right" for 1, "left" for 2, "center" otherwise.
CString GetAlignmentName(int alignment);
void WriteArrowImage(std::ostream& output, const CMenuSettings& settings,
                     const CString& menuName, GenerationContext& context);

// The bar head (head set) or tail as the JavaScript assignment
// window.N tbl1 / tbl2 = "..."; for menus whose top level is built at run time.
// The markup becomes a double-quoted literal: "\" doubled, LF as \n, '"' as \",
// and "</script" (any case) as "<\/script".
CString MakeBarTemplate(bool head, const CMenuSettings& settings, GenerationContext& context,
                        const CString& menuName);
