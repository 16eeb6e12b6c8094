#pragma once
// Text in product code is bytes in the process "ANSI code page": the locale's
// (65001, UTF-8, under a UTF-8 locale, else 1252) unless the program's start-up
// sets another. These convert at the boundaries. A code page argument of 0
// means the ANSI code page.
#include <string>
#include <string_view>

namespace platform {

// What SetAnsiCodePage set, else LocaleCodePage().
unsigned AnsiCodePage();
// 0 goes back to the locale's. Answers what was set before (0: nothing).
unsigned SetAnsiCodePage(unsigned codePage);
// 65001 when the locale (LC_ALL, else LC_CTYPE, else LANG: the first one set and
// not empty) names UTF-8; 1252 otherwise.
unsigned LocaleCodePage();
bool IsValidCodePage(unsigned codePage);

// For text that is only shown: characters that do not map become "?".
std::u16string AnsiToUtf16(std::string_view text, unsigned codePage = 0);
std::string Utf16ToAnsi(std::u16string_view text, unsigned codePage = 0);
std::string AnsiToUtf8(std::string_view text, unsigned codePage = 0);
std::string Utf8ToAnsi(std::string_view text, unsigned codePage = 0);

// For text that must arrive whole (arguments, file names, imported texts):
// false when a character has no form in the target, or the input is not valid
// in its own encoding; `out` is then unspecified.
bool TryAnsiToUtf8(std::string_view text, std::string& out, unsigned codePage = 0);
bool TryUtf8ToAnsi(std::string_view text, std::string& out, unsigned codePage = 0);
bool TryUtf16ToAnsi(std::u16string_view text, std::string& out, unsigned codePage = 0);

bool IsValidUtf8(std::string_view text);
// Text read from a file that the Windows program may have written (a project,
// scheme, bitmap-path, gallery or job file): under 65001, bytes that are not
// UTF-8 are code page 1252 and come back as UTF-8; otherwise they stay as
// they are.
std::string FromLegacyText(std::string_view bytes);
// Whether FromLegacyText answers the bytes as they are.
bool IsLegacyTextAsIs(std::string_view bytes);
// A UTF-8 text for a message in the code page: characters it cannot hold are
// written as \uXXXX (\UXXXXXXXX beyond 16 bits), bytes that are not UTF-8 as
// \xXX, so the message names the text without losing it.
std::string Utf8ForMessage(std::string_view text, unsigned codePage = 0);
// The error text for a UTF-8 text that the code page cannot hold, naming it
// (its first 80 characters) as Utf8ForMessage writes it: `what` "text" has
// characters that code page N cannot hold.
std::string NotInCodePage(std::string_view what, std::string_view text, unsigned codePage = 0);
// The name an HTML page declares for text in the code page ("utf-8",
// "windows-1252", ...); empty when browsers know none.
std::string CharsetName(unsigned codePage = 0);

}  // namespace platform
