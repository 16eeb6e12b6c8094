/*
 * Puts a menu's support files in place: the run-time script, the blank page, the button images and
 * the skin backgrounds. The script and button copies are split into Start, which works out the
 * paths and sets the slow work going, and Finish, which waits for it and reports; the one-call
 * functions run both in turn. Each two-step object holds a pointer to the generation context from
 * Start to Finish, so the context must outlive that span. A Finish without a Start does nothing.
 */
#include "generator/ScriptCopies.h"

#include <sys/stat.h>

#include <ctime>
#include <exception>
#include <utility>
#include <utime.h>

#include "document/MenuSettings.h"
#include "generator/GenerationContext.h"
#include "generator/ItemArrays.h"
#include "generator/OutputFolders.h"
#include "generator/ServerCode.h"
#include "generator/base/BitmapScheme.h"
#include "generator/base/Utils.h"
#include "generator/base/UtilsSystemPath.h"
#include "platform/win32/MessageBox.h"
#include "document/MenuSettingsKeys.h"

using namespace MenuKey;

namespace {

const char kCaption[] = "Quorbin";

CString MenuName(const CMenuSettings& s) {
    CString name;
    name.Format("m%d", s.Int(kObjectNumber));
    return name;
}

// Page "index.htm" with object number 3 gives "index_m3", which keeps the images of menus sharing
// a folder apart.
CString ImagePrefix(const CMenuSettings& s) {
    return RemoveExtension(s.Text(kPageFileName)) + "_" + MenuName(s);
}

void ShowCopyError(GenerationContext& context, const CString& text) {
    if (context.silent) return;
    context.scriptCopyFailed = true;
    ShowMessageBox(nullptr, text, kCaption, MB_ICONERROR | MB_OK);
}

bool SetWriteTime(const std::string& path, std::time_t time) {
    struct utimbuf times;
    times.actime = time;
    times.modtime = time;
    return ::utime(path.c_str(), &times) == 0;
}

// 0 stands for a file whose status can't be read.
std::time_t WriteTime(const std::string& path) {
    struct stat status;
    return ::stat(path.c_str(), &status) == 0 ? status.st_mtime : 0;
}

}  // namespace

void MenuBitmapSet::Read(const SkinFile& skin) {
    // The order must match the parameters of ReadBitmapPaths: neighbouring strings share one type,
    // so the compiler would not notice two swapped.
    skin.ReadBitmapPaths(topLevelOpen, topLevelItem, topLevelSeparator, topLevelClose, popupOpen,
                         popupItem, popupClose, topLevelItemWidth, popupItemWidth,
                         topLevelItemHeight, topLevelOpenHover, topLevelCloseHover,
                         topLevelItemHover, topLevelSeparatorLeftHover, topLevelSeparatorRightHover);
}

const CString& MenuBitmapSet::Background(int number) const {
    // Static, because the function returns a reference that must stay valid after the call.
    static const CString none;
    switch (number) {
        case 0: return topLevelOpen;
        case 1: return topLevelItem;
        case 2: return topLevelSeparator;
        case 3: return topLevelClose;
        case 4: return popupOpen;
        case 5: return popupItem;
        case 6: return popupClose;
        default: return none;
    }
}

void ReportScriptCopyFailure(GenerationContext& context, const CString& scriptNames) {
    ShowCopyError(context, "Error: could not copy script file(s): " + scriptNames);
}

void CopyMenuDomScript(const CString& programFolder, bool bitmapPopups, const CMenuSettings& s,
                       GenerationContext& context) {
    MenuDomScriptCopy copy;
    copy.Start(programFolder, bitmapPopups, s, context);
    copy.Finish();
}

void MenuDomScriptCopy::Start(const CString& programFolder, bool bitmapPopups, const CMenuSettings& s,
                              GenerationContext& context) {
    context_ = &context;
    copy_.Start(programFolder, "menu_dom.js", bitmapPopups, s, context);
    if (s.Int(kForceKeepVisible) != 0) {
        // The shim under pop-ups is loaded by the images' folder address.
        const CString folder = GetImageUploadFolder(context, s);
        CreateFolderPath(folder);
        blankSource_ = JoinPath(programFolder, "scripts\\lzpblank.htm");
        blankTarget_ = JoinPath(folder, "lzpblank.htm");
    }
}

void MenuDomScriptCopy::Finish() {
    if (context_ == nullptr) return;
    CString errorText;
    // This waits for the optimiser run and also fills the text that the report below shows.
    const bool failed = copy_.Finish(errorText) != 0;
    if (!blankTarget_.IsEmpty()) CopyFileOverwrite(blankSource_, blankTarget_);
    if (failed) ReportScriptCopyFailure(*context_, errorText);
    // Clearing the pointer makes a second Finish return at once, so a failure is reported only
    // once.
    context_ = nullptr;
}

void CopyButtonImages(const CMenuSettings& s, GenerationContext& context) {
    ButtonImageCopy copy;
    copy.Start(s, context);
    copy.Finish();
}

ButtonImageCopy::~ButtonImageCopy() {
    // Destroying a joinable std::thread ends the program, and the worker still uses images_
    // through this object, so it has to end before the members go.
    if (worker_.joinable()) worker_.join();
}

void ButtonImageCopy::Start(const CMenuSettings& s, GenerationContext& context) {
    context_ = &context;
    const CString prefix = ImagePrefix(s);
    const int arrowStyle = s.Int(kArrowStyle);
    const CString sources[] = {"empty.gif", GetArrowImageName(arrowStyle, true),
                               GetArrowImageName(arrowStyle, false), "scrollup.gif",
                               "scrolldown.gif"};
    // Paired with sources by index. With prefix "index_m3" the arrows become "index_m3ia.gif" and
    // "index_m3iad.gif"; the spacer keeps its plain name, so menus in one folder share it.
    const CString targets[] = {"empty.gif", prefix + "ia.gif", prefix + "iad.gif",
                               prefix + "sup.gif", prefix + "sdown.gif"};
    // The spacer serves only vertical menus and the track-path image.
    const int first = s.Int(kOrientation) == 1 || s.Int(kTrackPath) != 0 ? 0 : 1;
    const CString graphics = JoinPath(GetAppFolder(), "graphics");
    const CString folder = GetImageUploadFolder(context, s);
    CreateFolderPath(folder);
    // The list is complete before the worker starts. From then until the join only the worker may
    // touch images_, as no lock guards it; adding an entry later could move the elements under the
    // running loop.
    for (int i = first; i < 5; ++i) {
        Image image;
        image.source = JoinPath(graphics, sources[i]);
        image.target = JoinPath(folder, targets[i]);
        GenerationLog::AddText("Saving image: " + image.target);
        images_.push_back(std::move(image));
    }
    // Each copy is flushed to the disk before it replaces the old file: the
    // waits overlap the script's writing instead of holding it up.
    auto copyAll = [this] {
        for (Image& image : images_) {
            // An exception that left the thread function would end the program, so it is turned
            // into a failed copy of this one image and the loop goes on to the next.
            try {
                image.copied = CopyFileOverwrite(image.source, image.target);
                if (image.copied) TouchFile(image.target);
            } catch (const std::exception&) {
                image.copied = false;
            }
        }
    };
    // The std::thread constructor throws when no thread can be started. The worker then stays
    // unjoinable, so Finish skips the join and finds the results already in place.
    try {
        worker_ = std::thread(copyAll);
    } catch (const std::exception&) {
        copyAll();  // no thread: copied here instead
    }
}

void ButtonImageCopy::Finish() {
    if (context_ == nullptr) return;
    // The join also makes the worker's writes to the copied flags visible here; reading them
    // earlier would be a data race.
    if (worker_.joinable()) worker_.join();
    CString failures;
    for (const Image& image : images_) {
        if (image.copied) continue;
        failures += "\n" + image.source;
        GenerationLog::AddText("Error: Could not copy image from " + image.source + " to " + image.target);
    }
    // Failed sources are gathered one to a line, so several failures still make a single message.
    if (!failures.IsEmpty()) ShowCopyError(*context_, "Error: could not copy button images" + failures);
    context_ = nullptr;
}

bool CopyBitmapBackgrounds(const MenuBitmapSet& bitmaps, bool bitmapPopups,
                           const CString& imageUploadFolder, const CString& imagePrefix) {
    bool all = true;
    const int last = bitmapPopups ? 6 : 3;
    // With prefix "shop" the files are "shopbg0.gif" to "shopbg3.gif", and on to "shopbg6.gif"
    // with bitmap pop-ups.
    for (int number = 0; number <= last; ++number) {
        CString name;
        name.Format("%sbg%d.gif", imagePrefix.GetString(), number);
        const CString source = GetSkinImagePath(bitmaps.Background(number));
        // A background without a source path counts as a failure, but the loop carries on so that
        // the remaining images still get copied.
        if (source.IsEmpty() || !CopyFileOverwrite(source, JoinPath(imageUploadFolder, name)))
            all = false;
    }
    return all;
}

// If the old time and the clock both read 1000, the first write changes nothing and the second
// sets 999. The time is read back from the file, so the second attempt is also made when the first
// one failed.
void TouchFile(const CString& path) {
    const std::string file = SystemPath(path);
    const std::time_t old = WriteTime(file);
    const std::time_t now = std::time(nullptr);
    SetWriteTime(file, now);
    // A copy that kept its source's time must still differ from it.
    if (WriteTime(file) == old) SetWriteTime(file, now - 1);
}
