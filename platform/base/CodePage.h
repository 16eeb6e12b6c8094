#pragma once
// Text in product code is bytes in the process "ANSI code page" (1252 unless the
// application profile's "Settings"/"Codepage" names another; 65001 is UTF-8).
// These convert at the boundaries. A code page argument of 0 means the ANSI
// code page. Characters that do not map become "?".
#include <string>
#include <string_view>

namespace platform {

// Read once per process from the application profile; 0 or absent gives 1252.
unsigned AnsiCodePage();
// Replaces the process's code page (tests, and hosts that know better).
void SetAnsiCodePage(unsigned codePage);
bool IsValidCodePage(unsigned codePage);

std::u16string AnsiToUtf16(std::string_view text, unsigned codePage = 0);
std::string Utf16ToAnsi(std::u16string_view text, unsigned codePage = 0);
std::string AnsiToUtf8(std::string_view text, unsigned codePage = 0);
std::string Utf8ToAnsi(std::string_view text, unsigned codePage = 0);

}  // namespace platform
