#pragma once
// Helpers of template insertion: the CRC-32 that tells whether a page template
// changed since it was imported, and the tag search that finds the head and body
// of the template. The insertion itself is part of OutputCreator.
#include <cstddef>
#include <cstdint>

#include "platform/mfc/CString.h"

// The CRC-32 of zlib and PNG (reflected polynomial 0x04C11DB7, initial value and
// final complement 0xFFFFFFFF). False, with `value` untouched, for a missing
// buffer or length 0.
bool Crc32(const void* buffer, std::size_t length, std::uint32_t& value);
// Over the text's characters; false for an empty text.
bool Crc32OfString(const CString& text, std::uint32_t& value);
// Over the file's text as ReadFileToString reads it (text mode, so CR LF counts
// as LF); false when the file cannot be read or is empty.
bool Crc32OfFile(const CString& path, std::uint32_t& value);
// The lowest n bits of the value in reverse order (the higher bits dropped).
std::uint32_t ReflectBits(std::uint32_t value, int n);

// The index of the "<" of the first tag "<" + name from `start` on, matched
// ignoring case and white space in the text (a prefix match: "<bodyx" counts as
// body); -1 when there is none.
int FindTagStart(const CString& text, const CString& tagName, int start);
// The index after the first ">" that follows that match; -1 when either is missing.
int FindTagEnd(const CString& text, const CString& tagName, int start);
