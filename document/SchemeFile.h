#pragma once
// The scheme file (".qbs"): the look of a menu, the appearance fields of the
// 'g' record and, from version 2 on, its bitmap part. The record operations are
// members of CMenuSettings and CMenuProject; these are the stream primitives.
//
// A string here is a u32 length, the characters and a NUL ("ab" is
// 02 00 00 00 61 62 00), not the archive's string form.
#include <istream>
#include <ostream>

#include "platform/mfc/CString.h"

// Longest string a reader takes; a longer length word empties that string.
constexpr DWORD kSchemeMaxStringLength = 0xFFFFF;
// Most entries a string list may have.
constexpr int kSchemeMaxListCount = 100;

void WriteStreamUInt32(DWORD value, std::ostream& out);
void WriteStreamString(const CString& text, std::ostream& out);
// Both leave the target unchanged when the stream is not good or ends early.
void ReadStreamUInt32(std::istream& in, DWORD& target);
void ReadStreamString(std::istream& in, CString& target);
