/*
 * Puts message boxes and file, colour and font choices to the user as modal GTK dialogs and turns
 * GTK's replies into Win32 results. Each answer starts by testing for the display thread and
 * otherwise passes the request on unchanged to the headless answerer. On the display thread the
 * backend finds the GTK parent for the owner window, and the display host converts text to UTF-8
 * and back. The dialog then runs in a nested main loop until the user replies. Values are read
 * while the dialog is alive, and a cancelled chooser leaves the caller's output parameters as they
 * were.
 */
#include "platform/win32/gtk/GtkAnswerer.h"

#include <gtk/gtk.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "platform/win32/CommonDialogs.h"
#include "platform/win32/MessageBox.h"
#include "platform/win32/gtk/GtkBackend.h"

namespace platform {
namespace win32 {
namespace gtk {
namespace {

// The Win32 id doubles as the GTK response id, and the underscore in the label marks the mnemonic
// letter.
struct Button {
    int id;
    const char* label;
};

// Picks a row of buttons by the type bits and sets count to its length. The arrays are static, so
// the returned pointer stays valid after the call. A type without a case of its own, MB_OK
// included, gets the single OK.
const Button* ButtonsOf(UINT type, int& count) {
    static const Button ok[] = {{IDOK, "_OK"}};
    static const Button okCancel[] = {{IDOK, "_OK"}, {IDCANCEL, "_Cancel"}};
    static const Button abortRetryIgnore[] = {{IDABORT, "_Abort"}, {IDRETRY, "_Retry"}, {IDIGNORE, "_Ignore"}};
    static const Button yesNoCancel[] = {{IDYES, "_Yes"}, {IDNO, "_No"}, {IDCANCEL, "_Cancel"}};
    static const Button yesNo[] = {{IDYES, "_Yes"}, {IDNO, "_No"}};
    static const Button retryCancel[] = {{IDRETRY, "_Retry"}, {IDCANCEL, "_Cancel"}};
    static const Button cancelTryContinue[] = {{IDCANCEL, "_Cancel"}, {IDTRYAGAIN, "_Try Again"},
                                               {IDCONTINUE, "_Continue"}};
    switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL: count = 2; return okCancel;
    case MB_ABORTRETRYIGNORE: count = 3; return abortRetryIgnore;
    case MB_YESNOCANCEL: count = 3; return yesNoCancel;
    case MB_YESNO: count = 2; return yesNo;
    case MB_RETRYCANCEL: count = 2; return retryCancel;
    case MB_CANCELTRYCONTINUE: count = 3; return cancelTryContinue;
    default: count = 1; return ok;
    }
}

// The mask keeps only the icon bits, so button and option bits in the same word do not disturb the
// choice.
GtkMessageType MessageTypeOf(UINT type) {
    switch (type & MB_ICONMASK) {
    case MB_ICONERROR: return GTK_MESSAGE_ERROR;
    case MB_ICONQUESTION: return GTK_MESSAGE_QUESTION;
    case MB_ICONWARNING: return GTK_MESSAGE_WARNING;
    case MB_ICONINFORMATION: return GTK_MESSAGE_INFO;
    default: return GTK_MESSAGE_OTHER;
    }
}

// The file chooser sizes itself when it is shown, for a large screen: it is
// made to fit the work area and put in its middle.
void FitWorkArea(GtkWidget* dialog) {
    // Connected to run after GTK's own map handler: by then the widget has a GdkWindow to find the
    // monitor by, and a size to read.
    g_signal_connect_after(dialog, "map", G_CALLBACK(+[](GtkWidget* widget, gpointer) {
        GdkDisplay* display = gtk_widget_get_display(widget);
        GdkMonitor* monitor = gdk_display_get_monitor_at_window(display, gtk_widget_get_window(widget));
        if (monitor == nullptr)
            return;
        GdkRectangle work;
        gdk_monitor_get_workarea(monitor, &work);
        int width = 0;
        int height = 0;
        gtk_window_get_size(GTK_WINDOW(widget), &width, &height);
        // The size can only shrink: it is cut to the work area less 40 pixels, with a limit that
        // never drops below 320 by 240. In a work area 1024 wide, a width of 1200 becomes 984 and
        // one of 800 stays.
        width = std::min(width, std::max(320, work.width - 40));
        height = std::min(height, std::max(240, work.height - 40));
        gtk_window_resize(GTK_WINDOW(widget), width, height);
        // Centred with the size just computed: 984 in 1024 leaves 20 on each side. The work area's
        // own origin is added because it need not start at 0.
        gtk_window_move(GTK_WINDOW(widget), work.x + (work.width - width) / 2, work.y + (work.height - height) / 2);
    }), nullptr);
}

// A dialog's answer; it goes away afterwards.
gint Run(GtkWidget* dialog) {
    // Blocks in a main loop of its own, so events of the other windows are still handled
    // meanwhile. The dialog outlives the call and has to be destroyed here.
    const gint response = gtk_dialog_run(GTK_DIALOG(dialog));
    gtk_widget_destroy(dialog);
    return response;
}

}  // namespace

Answerer& GtkAnswerer::Headless() { return backend_.Host().Fallback().DefaultAnswerer(); }

// Shows the box and repeats it until the reply can be given as a Win32 id. The owner is looked up
// again for each showing.
int GtkAnswerer::AnswerMessageBox(const MessageBoxRequest& request) {
    if (!backend_.OnDisplayThread())
        return Headless().AnswerMessageBox(request);
    DisplayHost& host = backend_.Host();
    int count = 0;
    const Button* buttons = ButtonsOf(request.type, count);
    bool cancels = false;  // Escape and the close button answer IDCANCEL only where a box has it
    for (int i = 0; i < count; ++i)
        cancels = cancels || buttons[i].id == IDCANCEL;
    // Converted once, outside the loop, because the dialog may be built several times.
    const std::string text = host.ToUtf8(request.text);
    for (;;) {
        // The text goes in as an argument of "%s", so percent signs in it are shown and not read
        // as a format.
        GtkWidget* dialog = gtk_message_dialog_new(backend_.WindowFor(request.owner), GTK_DIALOG_MODAL,
                                                   MessageTypeOf(request.type), GTK_BUTTONS_NONE, "%s", text.c_str());
        gtk_window_set_title(GTK_WINDOW(dialog), host.ToUtf8(request.caption).c_str());
        if (request.type & MB_TOPMOST)
            gtk_window_set_keep_above(GTK_WINDOW(dialog), TRUE);
        for (int i = 0; i < count; ++i)
            gtk_dialog_add_button(GTK_DIALOG(dialog), buttons[i].label, buttons[i].id);
        // GTK looks for the default among the buttons already there, so this has to follow the
        // adding of the buttons.
        gtk_dialog_set_default_response(GTK_DIALOG(dialog), DefaultMessageBoxAnswer(request.type));
        const gint response = Run(dialog);
        // A button replies with its own id, which is above 0, while GTK's built-in replies are
        // negative. Closing the dialog gives GTK_RESPONSE_DELETE_EVENT, -4: a Yes/No/Cancel box
        // then answers IDCANCEL, an OK box IDOK, and a Yes/No box is built and shown again.
        if (response > 0)
            return response;
        if (cancels)
            return IDCANCEL;
        if (count == 1)
            return buttons[0].id;
        // A box without Cancel waits for one of its buttons.
    }
}

// path and filterIndex are written only when a file was accepted. filterIndex counts from 1 on the
// way in and on the way out.
bool GtkAnswerer::AnswerFileDialog(const FileDialogRequest& request, std::string& path, int& filterIndex) {
    if (!backend_.OnDisplayThread())
        return Headless().AnswerFileDialog(request, path, filterIndex);
    DisplayHost& host = backend_.Host();
    const std::string title = request.title.empty() ? (request.save ? "Save As" : "Open") : host.ToUtf8(request.title);
    GtkWidget* dialog = gtk_file_chooser_dialog_new(
        title.c_str(), backend_.WindowFor(request.owner),
        request.save ? GTK_FILE_CHOOSER_ACTION_SAVE : GTK_FILE_CHOOSER_ACTION_OPEN, "_Cancel", GTK_RESPONSE_CANCEL,
        request.save ? "_Save" : "_Open", GTK_RESPONSE_ACCEPT, nullptr);
    GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog);
    FitWorkArea(dialog);
    gtk_dialog_set_default_response(GTK_DIALOG(dialog), GTK_RESPONSE_ACCEPT);
    gtk_file_chooser_set_do_overwrite_confirmation(chooser, (request.flags & OFN_OVERWRITEPROMPT) ? TRUE : FALSE);
    std::vector<GtkFileFilter*> filters;
    for (const auto& entry : request.filters) {
        GtkFileFilter* filter = gtk_file_filter_new();
        gtk_file_filter_set_name(filter, host.ToUtf8(entry.first).c_str());
        // "*.htm;*.html": one pattern each.
        std::string patterns = host.ToUtf8(entry.second);
        std::size_t start = 0;
        // "*.htm;*.html" gives "*.htm" with the next start at 6, then "*.html", where no further
        // semicolon ends the loop. A trailing semicolon leaves start equal to the size, which
        // substr still accepts, and the empty piece is skipped.
        while (start <= patterns.size()) {
            const std::size_t end = patterns.find(';', start);
            const std::string one = patterns.substr(start, end == std::string::npos ? std::string::npos : end - start);
            if (!one.empty())
                gtk_file_filter_add_pattern(filter, one.c_str());
            if (end == std::string::npos)
                break;
            start = end + 1;
        }
        // The chooser takes over the new filter's floating reference. The pointers kept in filters
        // are borrowed and last as long as the dialog.
        gtk_file_chooser_add_filter(chooser, filter);
        filters.push_back(filter);
    }
    // Index 1 is filters[0]; 0, a negative index or one past the end leaves the choice of filter
    // to GTK.
    if (filterIndex >= 1 && filterIndex <= static_cast<int>(filters.size()))
        gtk_file_chooser_set_filter(chooser, filters[static_cast<std::size_t>(filterIndex - 1)]);
    if (!request.initialFolder.empty())
        gtk_file_chooser_set_current_folder(chooser, host.ToUtf8(request.initialFolder).c_str());
    if (!request.initialFile.empty()) {
        const std::string file = host.ToUtf8(request.initialFile);
        // A bare name to save under goes into the name field and need not exist yet. A name with a
        // slash is handed over as a path.
        if (request.save && file.find('/') == std::string::npos)
            gtk_file_chooser_set_current_name(chooser, file.c_str());
        else
            gtk_file_chooser_set_filename(chooser, file.c_str());
    }
    // Run would destroy the dialog, but the name and the filter still have to be read from it.
    const gint response = gtk_dialog_run(GTK_DIALOG(dialog));
    bool chosen = false;
    if (response == GTK_RESPONSE_ACCEPT) {
        // GTK returns null when the choice has no local file name; that counts as nothing chosen.
        // A returned name belongs to the caller and is freed.
        if (gchar* name = gtk_file_chooser_get_filename(chooser)) {
            path = host.FromUtf8(name);
            g_free(name);
            chosen = true;
            // The filter in use is recognised by its pointer, so filters[2] reports 3. With no
            // match filterIndex keeps the value it came in with.
            GtkFileFilter* used = gtk_file_chooser_get_filter(chooser);
            for (std::size_t i = 0; i < filters.size(); ++i) {
                if (filters[i] == used)
                    filterIndex = static_cast<int>(i + 1);
            }
        }
    }
    gtk_widget_destroy(dialog);
    return chosen;
}

bool GtkAnswerer::AnswerColorDialog(const ColorDialogRequest& request, COLORREF& color) {
    if (!backend_.OnDisplayThread())
        return Headless().AnswerColorDialog(request, color);
    GtkWidget* dialog = gtk_color_chooser_dialog_new("Color", backend_.WindowFor(request.owner));
    GtkColorChooser* chooser = GTK_COLOR_CHOOSER(dialog);
    gtk_color_chooser_set_use_alpha(chooser, FALSE);
    // Channels of 0 to 255 become 0 to 1, so 128 is about 0.502. The last 1.0 is full opacity.
    const GdkRGBA initial{GetRValue(request.initial) / 255.0, GetGValue(request.initial) / 255.0,
                          GetBValue(request.initial) / 255.0, 1.0};
    gtk_color_chooser_set_rgba(chooser, &initial);
    gtk_dialog_set_default_response(GTK_DIALOG(dialog), GTK_RESPONSE_OK);
    const gint response = gtk_dialog_run(GTK_DIALOG(dialog));
    // Read before the dialog is destroyed, even after a cancel, when the value is simply dropped.
    GdkRGBA chosen;
    gtk_color_chooser_get_rgba(chooser, &chosen);
    gtk_widget_destroy(dialog);
    if (response != GTK_RESPONSE_OK)
        return false;
    // Clamping keeps the cast to BYTE from wrapping. Rounding brings an untouched channel back
    // exactly, 0.502 to 128, where cutting off the fraction could lose one.
    auto byte = [](double value) { return static_cast<BYTE>(std::lround(std::min(1.0, std::max(0.0, value)) * 255)); };
    color = RGB(byte(chosen.red), byte(chosen.green), byte(chosen.blue));
    return true;
}

// Turns the LOGFONT into a Pango description for the chooser and the chosen description back into
// a LOGFONT. A cancel returns before font or color is written.
bool GtkAnswerer::AnswerFontDialog(const FontDialogRequest& request, LOGFONTA& font, COLORREF& color) {
    if (!backend_.OnDisplayThread())
        return Headless().AnswerFontDialog(request, font, color);
    DisplayHost& host = backend_.Host();
    GtkWidget* dialog = gtk_font_chooser_dialog_new("Font", backend_.WindowFor(request.owner));
    const LOGFONTA& initial = request.initial;
    PangoFontDescription* description = pango_font_description_new();
    if (initial.lfFaceName[0] != '\0')
        pango_font_description_set_family(description, host.ToUtf8(initial.lfFaceName).c_str());
    // Pixels at 96 dpi to points.
    const double points = initial.lfHeight != 0 ? std::abs(initial.lfHeight) * 72.0 / 96.0 : 8.0;
    // Pango counts in units of 1/1024 point. A height of -11 is 8.25 points, or 8448 units; the
    // sign of the height plays no part.
    pango_font_description_set_size(description, static_cast<gint>(std::lround(points * PANGO_SCALE)));
    // Both scales put normal at 400 and bold at 700, so the number passes straight through. A
    // weight of 0 means no preference and becomes 400.
    pango_font_description_set_weight(description,
                                      static_cast<PangoWeight>(initial.lfWeight > 0 ? initial.lfWeight : 400));
    pango_font_description_set_style(description, initial.lfItalic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
    gtk_font_chooser_set_font_desc(GTK_FONT_CHOOSER(dialog), description);
    gtk_dialog_set_default_response(GTK_DIALOG(dialog), GTK_RESPONSE_OK);
    pango_font_description_free(description);
    const gint response = gtk_dialog_run(GTK_DIALOG(dialog));
    // The description returned is the caller's own, so it outlives the dialog and is freed further
    // down.
    PangoFontDescription* chosen =
        response == GTK_RESPONSE_OK ? gtk_font_chooser_get_font_desc(GTK_FONT_CHOOSER(dialog)) : nullptr;
    gtk_widget_destroy(dialog);
    if (chosen == nullptr)
        return false;
    // Starting from the request keeps the fields the chooser knows nothing about, such as the
    // character set.
    font = initial;
    if (const char* family = pango_font_description_get_family(chosen)) {
        const std::string face = host.FromUtf8(family);
        // Zeroed first and filled to one byte less than its size, so a long face name is cut and
        // still ends in a zero.
        std::memset(font.lfFaceName, 0, sizeof font.lfFaceName);
        std::strncpy(font.lfFaceName, face.c_str(), sizeof font.lfFaceName - 1);
    }
    const double size = pango_font_description_get_size(chosen) / static_cast<double>(PANGO_SCALE);
    // A negative height asks for the character height, not the cell height. 8.25 points times
    // 96/72 is 11, stored as -11, so a font that came in as -11 goes back the same.
    font.lfHeight = -static_cast<LONG>(std::lround(size * 96.0 / 72.0));
    // A width of 0 lets the width follow from the height.
    font.lfWidth = 0;
    font.lfWeight = pango_font_description_get_weight(chosen);
    // Oblique counts as italic too, since LOGFONT has a single flag.
    font.lfItalic = pango_font_description_get_style(chosen) != PANGO_STYLE_NORMAL ? 1 : 0;
    pango_font_description_free(chosen);
    color = request.color;
    return true;
}

}  // namespace gtk
}  // namespace win32
}  // namespace platform
