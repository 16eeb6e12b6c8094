#pragma once
// The code of a dynamic menu: the item-adding calls, as client-side JavaScript
// or in one of five server languages whose function library goes into the page,
// with the head and tail that frame them.
#include <memory>
#include <ostream>

#include "platform/mfc/CString.h"

class BackgroundRun;
class CMenuSettings;
class TreeDescription;
struct GenerationContext;

// The variable root of the menu's statements: "e" for the first menu, "m<n>e"
// for menu n above 1 so two menus on one page declare different names; with "$"
// in front for PHP.
CString GetServerVariableRoot(const CMenuSettings& settings);

// `wholePage`: the generator writes the whole page, which holds this menu alone,
// so it carries the library whatever the menu's number.
void WriteServerHead(const CMenuSettings& settings, std::ostream& output, bool wholePage = false);
void WriteServerTail(const CMenuSettings& settings, std::ostream& output);

// The statements for the folder's children and, within the limits, their
// descendants. skip: levels walked without writing; levels: levels walked,
// -1 or 0 for no limit.
void WriteServerItemCode(std::ostream& output, const CMenuSettings& settings,
                         GenerationContext& context, const TreeDescription& folder,
                         const CString& menuName, int skip, int levels,
                         const CString& parentVariable, bool getTopLevel);

// Copies the run-time script from the program folder's "scripts" into the
// script folder of the output through the optimiser, with the menu's defines.
// 0 when the optimiser wrote it; 1 when the defines could not be written or the
// optimiser failed (the unprocessed script then stands in the target when it
// could be copied): a copy failure, with the script name in `errorText`, that
// the caller marks in the context and reports unless silent.
int CopyMenuScript(const CString& programFolder, const CString& scriptName, bool bitmapPopups,
                   const CMenuSettings& settings, GenerationContext& context, CString& errorText);

// CopyMenuScript in two steps, so other work can go on while the optimiser
// runs: Start logs, writes the defines and starts it; Finish waits for it and
// answers and logs as CopyMenuScript does. One destroyed unfinished still waits
// for its optimiser and removes its defines file.
class MenuScriptCopy {
public:
    MenuScriptCopy();
    ~MenuScriptCopy();
    MenuScriptCopy(const MenuScriptCopy&) = delete;
    MenuScriptCopy& operator=(const MenuScriptCopy&) = delete;

    void Start(const CString& programFolder, const CString& scriptName, bool bitmapPopups,
               const CMenuSettings& settings, GenerationContext& context);
    int Finish(CString& errorText);

private:
    void RemoveDefines();

    CString scriptName_;
    CString source_;
    CString target_;
    CString definesFile_;
    std::unique_ptr<BackgroundRun> run_;
    bool started_ = false;  // the optimiser runs
    bool failed_ = false;   // the defines could not be written
};
