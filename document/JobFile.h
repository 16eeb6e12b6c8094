#pragma once
// The job file a host extension hands the editor: an INI file naming the output
// folder and page, the script folders, the menu's object number and a few
// switches, plus an optional section "Raw" that writes record fields by key.
#include <string>

class CMenuSettings;
class CProjectSettings;

// What the document keeps of its host; nothing else in the editor reads it.
struct HostSettings {
    int hostMode = 0;  // 2: the host is the other web editor, 0 otherwise
};

// Applies the job file at path to the two records and the host settings, key
// by key in a fixed order; a missing file changes nothing. Errors pass through
// (the document wraps them); fields set before an error keep their new values.
void ApplyJobFile(const std::string& path, CProjectSettings& w, CMenuSettings& g, HostSettings& host);

// The keys of the section "Raw": [wg][isle]<key number>. A key applies only
// when the number names a field of the record of the matching type; any other
// key is ignored.
void ApplyRawIniSection(const std::string& path, CProjectSettings& w, CMenuSettings& g);
