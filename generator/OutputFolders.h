#pragma once
// Where a generation puts copied images and scripts on disk, and how the
// generated HTML refers to them.
#include "platform/mfc/CString.h"

struct GenerationContext;
class CMenuSettings;

// Disk folders into which images and scripts are copied.
CString GetImageUploadFolder(const GenerationContext& context, const CMenuSettings& settings);
CString GetScriptUploadFolder(const GenerationContext& context, const CMenuSettings& settings);
// Folders of the images and scripts as the generated pages and scripts name them.
CString GetImageHtmlFolder(const GenerationContext& context, const CMenuSettings& settings);
CString GetScriptHtmlFolder(const GenerationContext& context, const CMenuSettings& settings);
