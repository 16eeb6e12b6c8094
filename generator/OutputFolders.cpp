/*
 * Works out, for one generation, the disk folder that images or scripts are copied into and the
 * folder text by which the generated code refers to them. The two sides read separate settings
 * but, outside a preview, append the same menu subfolder for include type 7, so a change to one
 * side must be matched in the other or the references miss the files. A preview ignores the
 * configured folders.
 */
#include "generator/OutputFolders.h"

#include "document/MenuSettings.h"
#include "generator/GenerationContext.h"
#include "generator/base/Utils.h"
#include "document/MenuSettingsKeys.h"

using namespace MenuKey;

namespace {

// Include type 7 puts the menu's files into a folder of their own.
constexpr int kIncludeInline = 7;

// A page file name of "index.htm" gives "lzpmenu-index".
CString MenuSubfolder(const CMenuSettings& settings) {
    return "lzpmenu-" + RemoveExtension(settings.Text(kPageFileName));
}

CString UploadFolder(const GenerationContext& context, const CMenuSettings& settings, int key) {
    if (context.preview) return context.outputFolder;
    CString folder = settings.Int(kNoOutputFolder) != 0
                         ? JoinPath(context.outputFolder, "qb-scripts")
                         : settings.Text(key);
    // The output folder may be empty too; the result then stays empty, because the next step adds
    // no subfolder to an empty folder.
    if (folder.IsEmpty()) folder = context.outputFolder;
    if (settings.Int(kIncludeType) == kIncludeInline && !folder.IsEmpty())
        folder = JoinPath(folder, MenuSubfolder(settings));
    return folder;
}

// One trailing slash is cut, so "img/" becomes "img"; an empty setting leaves ".", the folder of
// the page itself.
CString HtmlFolder(const GenerationContext& context, const CMenuSettings& settings, int key) {
    CString folder = ".";
    const CString& setting = settings.Text(key);
    if (!setting.IsEmpty() && !context.preview) {
        folder = setting;
        // "/" alone is the site root and stays.
        if (folder.GetLength() > 1 && folder[folder.GetLength() - 1] == '/')
            folder = folder.Left(folder.GetLength() - 1);
    }
    if (settings.Int(kIncludeType) == kIncludeInline) {
        CString subfolder = MenuSubfolder(settings);
        folder = folder.IsEmpty() ? subfolder : JoinPath(folder, subfolder, true);
    }
    return folder;
}

}  // namespace

CString GetImageUploadFolder(const GenerationContext& context, const CMenuSettings& settings) {
    return UploadFolder(context, settings, kImageUploadFolder);
}

CString GetScriptUploadFolder(const GenerationContext& context, const CMenuSettings& settings) {
    return UploadFolder(context, settings, kScriptUploadFolder);
}

CString GetImageHtmlFolder(const GenerationContext& context, const CMenuSettings& settings) {
    return HtmlFolder(context, settings, kImageHtmlFolder);
}

CString GetScriptHtmlFolder(const GenerationContext& context, const CMenuSettings& settings) {
    return HtmlFolder(context, settings, kScriptHtmlFolder);
}
