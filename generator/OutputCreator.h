#pragma once
// The generation driver: turns the open menu project into web files (the page,
// a frameset with its frame pages, a page template with the menu inserted, or
// an include file with its statement), and generates the live preview into the
// work folder.
//
// The generator's process-wide state (work subfolder, preview flag, quiet flag,
// image plug-in binding) is guarded by one recursive lock: Generate, Preview and
// the work-subfolder calls hold it for their whole run, so a preview asked for
// from another thread waits for the running one. Code elsewhere that changes
// that state while generations may run takes StateLock() too.
#include <cstdint>
#include <mutex>

#include "platform/mfc/CString.h"

class CMenuProject;
class CMenuSettings;

// What a full generation tells its callers. A dry run (the host gave no output
// folder) generated into a temporary folder and removed it; callers treat it
// as done.
enum class GenerateResult { Done, DryRun, Failed };

class OutputCreator {
public:
    static std::unique_lock<std::recursive_mutex> StateLock();

    // Generates into JoinPath(page output folder, page file name).
    static GenerateResult Generate(bool silent, CMenuProject& project);
    // 1 on success, 0 on failure (a dry run always answers 0); `outcome`, when
    // given, receives the result as Generate tells it.
    static int GenerateToPath(const CString& pagePath, bool preview, bool silent,
                              CMenuProject& project, GenerateResult* outcome = nullptr);
    // Generates one menu; `body` receives what goes into the page body. 1 / 0.
    static int GenerateMenu(bool preview, bool silent, CMenuProject& project, CString& body);
    // Generates "index.htm" into the work folder from a copy of the project's
    // settings records with include type 0 and a client-side dynamic mode; the
    // project itself is never changed. Failures are not reported.
    static void Preview(const CMenuProject& project);
    // The page, or the frameset with its two frame pages. 1 / 0.
    static int WritePage(bool preview, const CString& pagePath, const CString& body,
                         const CMenuProject& project);
    // Turns the generated HTML of `htmlFile` into the page body: the HTML itself
    // (include types 0 and 7) or an include file and its statement. 1 / 0.
    static int CreateInclude(bool preview, bool noPrompt, int includeType, const CString& htmlFile,
                             const CString& includeFile, const CString& referencePath,
                             CString& body);
    // False, with an empty text, for a type without a statement.
    static bool MakeIncludeStatement(int includeType, const CString& path, CString& text);
    static void WrapInHtmlBody(int includeType, CString& text);

    static void SetWorkSubfolder(const CString& name, bool removeOld);
    static void ResetWorkSubfolder();
    static CString GetPreviewPageName();

    // ---- Page templates (TemplateInsertion.cpp)

    // Reads the template, removes the menu's earlier inserted code and finds the
    // insertion marker text. False, with nothing stored, on failure.
    static bool ImportTemplate(const CString& markerId, const CString& templatePath,
                               const CString& insertionMarker, int& position,
                               CString& templateText, std::uint32_t& crc);
    // Writes the page made of the stored template text with the body between the
    // menu's markers at the insertion position. 1 / 0.
    static int InsertIntoTemplate(bool preview, const CString& pagePath, const CString& body,
                                  const CString& markerBase, CMenuProject& project);
    // Cuts every inserted block of the menu (every block with an empty id).
    static void RemoveInsertedCode(const CString& markerId, CString& text);
    // "LZP-" + object number.
    static CString GetMarkerId(const CMenuSettings& settings);
};
