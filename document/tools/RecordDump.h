#pragma once
// A text form of a settings record, one line per field in ascending key order,
// for the archive tool and the tests (format: document/tests/ARCHIVE_DUMP.md).
#include <string>

#include "document/SettingsFields.h"

namespace RecordDump {

// Thrown for a line that does not fit the record.
struct ParseError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

std::string Dump(const SettingsValues& values);
// The dump line of one field, without the line end.
std::string DumpField(const SettingsValues& values, const FieldInfo& field);
// Applies every field line of text to the record; blank lines are skipped.
void Apply(SettingsValues& values, const std::string& text);

std::string Hex(const CString& text);  // "-" for the empty text
CString Unhex(const std::string& token);

}  // namespace RecordDump
