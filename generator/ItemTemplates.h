#pragma once
// The HTML templates from which the run-time item library of a dynamic menu
// builds the top-level bar: a link item ("File"), an item that opens a pop-up
// ("Fold"), a separator ("Sep"), and the bar's head and tail. Each is a
// top-level item rendered with placeholder values, as a JavaScript assignment.
#include <ostream>

#include "platform/mfc/CString.h"

class CMenuSettings;
struct GenerationContext;

// "Fold", "File", "Sep", then the bar head and tail.
void WriteItemTemplates(std::ostream& output, const CMenuSettings& settings,
                        GenerationContext& context, const CString& menuName);

// kind 0 "File", 1 "Fold", 2 "Sep": the line
// window.<menuName>templ<name> = "...";  The places where the item and folder
// numbers were written hold "(menuind)" and "(foldind)". An empty text when the
// temporary file fails.
CString MakeItemTemplate(int kind, const CMenuSettings& settings, GenerationContext& context,
                         const CString& menuName);
