#pragma once
// The editor's one menu document: the project with its element tree and
// settings records, the option catalogue over the menu settings, and the
// change signal that tells every window to refresh.
#include <string>

#include <boost/signals2/signal.hpp>

#include "document/Dispatch.h"
#include "document/JobFile.h"
#include "document/MenuProject.h"
#include "document/SchemeOptions.h"
#include "document/SettingsBridge.h"
#include "document/ViewState.h"
#include "foundation/Exception.h"

namespace Menu {

class Document {
public:
    LINTARO_EXCEPTION_KEEPING_CAUSE("Document");

    // Records at their defaults with the catalogue's defaults copied into the
    // menu settings; the tree has no root until New or Open.
    Document();
    ~Document();
    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;

    // No signal; modified is cleared.
    void New();
    // Writes beside the target and replaces it only when everything was
    // written; otherwise throws and leaves the old file and the flag alone.
    void Save(const std::string& path);
    // Takes the project over only when it loaded completely; otherwise throws
    // and changes nothing. Emits the signal, then clears modified.
    void Open(const std::string& path);
    // Reads the file first; a file that cannot be read throws and changes
    // nothing. Emits the signal; modified stays.
    void ImportXml(const std::string& path);
    // Emits the signal; settings and modified stay.
    void LoadSample();
    bool ExportXml(const std::string& path);
    bool ExportScheme(const std::string& path);
    // Applies the job file; every failure becomes "Cannot apply settings from".
    void ApplyIniSettings(const std::string& path);

    // Whether the top level holds only placeholders.
    bool IsEmpty() const;
    // 0: options to record; 1: record to options; anything else: nothing.
    void SyncSchemeOptions(int direction);
    // 0: derived settings back to options; 1: options to derived settings.
    void FixSettings(int mode);
    // 1 horizontal, 2 vertical.
    int GetOrientation() const;
    // 0 toggles, 1 vertical, 2 horizontal; the options then reload from the record.
    void SetOrientation(int value);
    bool HasQbb() const;
    // "<skin name>.qbb", or empty without a bitmap skin or when the name is not
    // a bare file name.
    std::string GetQbbName() const;
    // The skin name becomes the path's file name without its last extension.
    void SetQbbName(const std::string& path);
    static void CheckFileExists(const std::string& path);
    static void CheckPlainFile(const std::string& path);

    CMenuProject& GetProject() { return project_; }
    const CMenuProject& GetProject() const { return project_; }
    // Not owned; null until the structure editor exists.
    void SetViewState(CViewState* view) { view_ = view; }
    CViewState* GetViewState() const { return view_; }
    // The sink of the structure editor's tree edits.
    CCommandDispatch& GetCommandDispatch() { return dispatch_; }
    const HostSettings& GetHostSettings() const { return host_; }
    ::Document::SchemeOptions& GetSchemeOptions() { return options_; }

    boost::signals2::signal<void()> changed;
    bool modified = false;

private:
    void ResetView();

    CMenuProject project_;
    CCommandDispatch dispatch_;
    CViewState* view_ = nullptr;
    HostSettings host_;
    ::Document::SchemeOptions options_;
    OldBackend::Settings bridge_;
};

}  // namespace Menu
