#pragma once
// The container file: several named files packed one after the other into one
// file, without compression. The project file is such a container.
//
//   "VCOMPFILE" NUL, u32 count, then per entry: u32 entry size (8 + L + D),
//   u32 name length L (with the NUL), the name, D data bytes.
//
// Every function answers false on failure and lets no error out. Readers check
// each entry against the file's length, so a damaged or cut container fails
// instead of producing padded files.
#include <vector>

#include "platform/mfc/CArchive.h"
#include "platform/mfc/CFile.h"
#include "platform/mfc/CString.h"

constexpr int kCompFileHeaderSize = 14;

bool CompFileCreate(const CString& path);
bool CompFileIsCompFile(const CString& path);
bool CompFileGetCount(const CString& path, DWORD& count);
bool CompFileGetCountFromCFile(CFile& file, DWORD& count);
// The offset of entry index; false when the index is not below the count or an
// entry before it is damaged.
bool CompFileGetFileOffsetFromCFile(CFile& file, DWORD index, ULONGLONG& offset);
bool CompFileGetName(const CString& path, DWORD index, CString& name);
// Writes the entry's data into a file of the entry's name in folder. Names with
// a folder part, ".", "..", empty names and the container's own name are refused.
bool CompFileExtractFile(const CString& path, DWORD index, const CString& folder);
// Extracts the entries in index order and stops at the first failure.
bool CompFileExtractAll(const CString& path, const CString& folder);
// Where an entry's data lies in the container.
struct CompFileEntry {
    CString name;
    ULONGLONG dataOffset = 0;
    ULONGLONG dataLength = 0;
};
// The entries in index order, for reading in place: false where
// CompFileExtractAll into a new folder would fail, for a damaged entry or a
// name it refuses or that no folder could hold.
bool CompFileGetEntries(const CString& path, std::vector<CompFileEntry>& entries);
// Appends the file as a new entry named by its file-name part. On failure the
// container keeps its old length and count.
bool CompFileAppendFile(const CString& containerPath, const CString& filePath);
// Copies count bytes; false when the source ends before that.
bool CopyCFileToCFile(CFile& source, ULONGLONG count, UINT blockSize, CFile& target);
bool WriteFileContentsToArchive(const CString& path, UINT blockSize, CArchive& archive);
bool WriteArchiveContentsToFile(CArchive& archive, UINT blockSize, const CString& path);
