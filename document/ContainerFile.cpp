/*
 * Packs files into one container and reads them back, working on byte offsets in an open CFile.
 * Entries have no index table, so a reader reaches one by walking the size words from the header,
 * and ReadEntryHeader then checks it before its name or data is used. Appending writes the entry
 * behind the last one and raises the count afterwards, so an entry that is not yet complete is not
 * counted. Extraction and the copy helpers move data in blocks, and exceptions end as a false
 * result at each public function.
 */
#include "document/ContainerFile.h"

#include <climits>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "generator/base/Utils.h"
#include "generator/base/UtilsSystemPath.h"

namespace {

// Nine letters and a NUL take bytes 0 to 9, so the count sits at offset 10 and the first entry
// starts at 10 + 4 = 14, which is kCompFileHeaderSize.
const char kMagic[10] = {'V', 'C', 'O', 'M', 'P', 'F', 'I', 'L', 'E', '\0'};
constexpr ULONGLONG kCountOffset = 10;
constexpr UINT kCopyBlock = 65536;

// Builds the value byte by byte, so the file stays little-endian on any host: 0E 01 00 00 gives 14
// + 256 = 270. On a short read value keeps what it held.
bool ReadWord(CFile& file, DWORD& value) {
    BYTE bytes[4];
    if (file.Read(bytes, 4) != 4)
        return false;
    // The top byte is widened before the shift, because a byte of 0x80 or more would otherwise be
    // shifted into the sign bit of an int.
    value = bytes[0] | (bytes[1] << 8) | (bytes[2] << 16) | (static_cast<DWORD>(bytes[3]) << 24);
    return true;
}

void WriteWord(CFile& file, DWORD value) {
    BYTE bytes[4] = {BYTE(value), BYTE(value >> 8), BYTE(value >> 16), BYTE(value >> 24)};
    file.Write(bytes, 4);
}

// One entry's header, checked: the name fits the entry and the entry the file.
struct EntryHeader {
    ULONGLONG offset = 0;
    DWORD size = 0;
    DWORD nameLength = 0;
    // Valid only after ReadEntryHeader returned true; with unchecked words the subtraction could
    // wrap around. A size of 25 with a name length of 6 leaves 25 - 6 - 8 = 11 data bytes.
    ULONGLONG DataLength() const { return ULONGLONG(size) - nameLength - 8; }
};

// On success the file stands at the first byte of the name, and callers read the name from there
// without seeking. On failure entry may be partly filled.
bool ReadEntryHeader(CFile& file, DWORD index, EntryHeader& entry) {
    if (!CompFileGetFileOffsetFromCFile(file, index, entry.offset))
        return false;
    file.Seek(static_cast<LONGLONG>(entry.offset), CFile::begin);
    if (!ReadWord(file, entry.size) || !ReadWord(file, entry.nameLength))
        return false;
    // The sum is done in 64 bits: in 32 bits a name length of 0xFFFFFFFF plus 8 would wrap to 7
    // and pass the test.
    return entry.nameLength >= 1 && ULONGLONG(entry.nameLength) + 8 <= entry.size &&
           entry.offset + entry.size <= file.GetLength();
}

// A copy buffer; left uninitialised, as every byte is read before it is used.
// No buffer for a block size of 0, which would never get anywhere.
std::unique_ptr<BYTE[]> AllocateBlock(UINT blockSize) {
    if (blockSize == 0)
        return nullptr;
    return std::unique_ptr<BYTE[]>(new (std::nothrow) BYTE[blockSize]);
}

// Entry names come from the container and become file names in the target folder, so a separator
// or colon could lead elsewhere: "../x" is refused, while "..x" is an ordinary name and passes.
bool IsSafeEntryName(const CString& name, const CString& containerPath) {
    if (name.IsEmpty() || name == "." || name == ".." || name.FindOneOf("\\/:") >= 0)
        return false;
    // Extracting over the container itself would cut it while it is read.
    return name.CompareNoCase(GetFileNamePart(containerPath)) != 0;
}

}  // namespace

// The result is a complete container of 14 bytes with no entries. An existing file at path is
// emptied first.
bool CompFileCreate(const CString& path) {
    try {
        CFile file;
        if (!file.Open(path, CFile::modeCreate | CFile::modeWrite))
            return false;
        file.Write(kMagic, sizeof kMagic);
        WriteWord(file, 0);
        file.Close();
        return true;
    } catch (...) {
        return false;
    }
}

// Looks at the first ten bytes only; the count and the entries may still be damaged.
bool CompFileIsCompFile(const CString& path) {
    try {
        CFile file;
        if (!file.Open(path, CFile::modeRead))
            return false;
        char magic[10];
        return file.Read(magic, sizeof magic) == sizeof magic &&
               std::memcmp(magic, kMagic, sizeof magic) == 0;
    } catch (...) {
        return false;
    }
}

bool CompFileGetCount(const CString& path, DWORD& count) {
    count = 0;
    try {
        CFile file;
        return file.Open(path, CFile::modeRead) && CompFileGetCountFromCFile(file, count);
    } catch (...) {
        return false;
    }
}

// Moves the file position, so a caller that was about to read or write elsewhere has to seek
// again.
bool CompFileGetCountFromCFile(CFile& file, DWORD& count) {
    count = 0;
    try {
        file.Seek(kCountOffset, CFile::begin);
        return ReadWord(file, count);
    } catch (...) {
        return false;
    }
}

// Each call walks from the first entry, so the cost grows with index. With entries of 25 and 40
// bytes, entry 0 is at 14, entry 1 at 39 and entry 2 at 79. Entry index itself is not checked
// here, and offset may hold a partial sum after a failure.
bool CompFileGetFileOffsetFromCFile(CFile& file, DWORD index, ULONGLONG& offset) {
    try {
        DWORD count = 0;
        if (!CompFileGetCountFromCFile(file, count) || index >= count)
            return false;
        ULONGLONG length = file.GetLength();
        offset = kCompFileHeaderSize;
        for (DWORD i = 0; i < index; ++i) {
            file.Seek(static_cast<LONGLONG>(offset), CFile::begin);
            DWORD size = 0;
            // An entry is at least its two words and a NUL, and lies in the file.
            if (!ReadWord(file, size) || size < 9 || offset + size > length)
                return false;
            offset += size;
        }
        file.Seek(static_cast<LONGLONG>(offset), CFile::begin);
        return true;
    } catch (...) {
        return false;
    }
}

bool CompFileGetName(const CString& path, DWORD index, CString& name) {
    try {
        CFile file;
        EntryHeader entry;
        if (!file.Open(path, CFile::modeRead) || !ReadEntryHeader(file, index, entry))
            return false;
        std::vector<char> bytes(entry.nameLength);
        if (file.Read(bytes.data(), entry.nameLength) != entry.nameLength)
            return false;
        // The length is bounded by the bytes read, so a name stored without its NUL does not run
        // past the buffer, and one with an earlier NUL ends there.
        name = CString(bytes.data(), static_cast<int>(strnlen(bytes.data(), bytes.size())));
        return true;
    } catch (...) {
        return false;
    }
}

bool CompFileExtractFile(const CString& path, DWORD index, const CString& folder) {
    // Lives outside the try so the handler can see it: while it is empty, no output file was
    // opened and nothing is removed.
    CString target;
    try {
        CString name;
        if (!CompFileGetName(path, index, name) || !IsSafeEntryName(name, path))
            return false;
        CFile container;
        EntryHeader entry;
        if (!container.Open(path, CFile::modeRead) || !ReadEntryHeader(container, index, entry))
            return false;
        target = JoinPath(folder, name);
        CFile out;
        if (!out.Open(target, CFile::modeCreate | CFile::modeWrite))
            return false;
        // The data follows the two words and the name: an entry at 14 with a name length of 6 has
        // its data at 14 + 8 + 6 = 28.
        container.Seek(static_cast<LONGLONG>(entry.offset + 8 + entry.nameLength), CFile::begin);
        if (!CopyCFileToCFile(container, entry.DataLength(), kCopyBlock, out)) {
            // Closed before the removal, since Windows does not normally delete a file that is
            // still open.
            out.Close();
            std::remove(SystemPath(target).c_str());
            return false;
        }
        out.Close();
        return true;
    } catch (...) {
        if (!target.IsEmpty())
            std::remove(SystemPath(target).c_str());
        return false;
    }
}

// Files extracted before a failure stay in the folder.
bool CompFileExtractAll(const CString& path, const CString& folder) {
    DWORD count = 0;
    if (!CompFileGetCount(path, count))
        return false;
    for (DWORD i = 0; i < count; ++i) {
        if (!CompFileExtractFile(path, i, folder))
            return false;
    }
    return true;
}

bool CompFileGetEntries(const CString& path, std::vector<CompFileEntry>& entries) {
    entries.clear();
    try {
        CFile file;
        DWORD count = 0;
        if (!file.Open(path, CFile::modeRead) || !CompFileGetCountFromCFile(file, count))
            return false;
        // Collected apart and handed over at the end, so a failure at a later entry leaves entries
        // empty instead of half filled.
        std::vector<CompFileEntry> found;
        for (DWORD i = 0; i < count; ++i) {
            EntryHeader entry;
            if (!ReadEntryHeader(file, i, entry))
                return false;
            std::vector<char> bytes(entry.nameLength);
            if (file.Read(bytes.data(), entry.nameLength) != entry.nameLength)
                return false;
            CString name(bytes.data(), static_cast<int>(strnlen(bytes.data(), bytes.size())));
            // An extraction could not create a file of a longer name.
            if (!IsSafeEntryName(name, path) || SystemPath(name).size() > NAME_MAX)
                return false;
            found.push_back({name, entry.offset + 8 + entry.nameLength, entry.DataLength()});
        }
        entries = std::move(found);
        return true;
    } catch (...) {
        return false;
    }
}

bool CompFileAppendFile(const CString& containerPath, const CString& filePath) {
    CFile container;
    ULONGLONG oldLength = 0;
    DWORD oldCount = 0;
    // Tells the handler that oldCount was really read; without it a failed read would lead to a
    // rollback with zeros.
    bool countRead = false;
    try {
        if (!container.Open(containerPath, CFile::modeReadWrite))
            return false;
        if (!CompFileGetCountFromCFile(container, oldCount))
            return false;
        countRead = true;
        oldLength = container.SeekToEnd();

        CFile file;
        if (!file.Open(filePath, CFile::modeRead))
            return false;
        ULONGLONG dataLength = file.GetLength();
        CString name = GetFileNamePart(filePath);
        // Counts the NUL, which is written with the name: "a.txt" with 11 data bytes gives a name
        // length of 6 and a size of 25.
        ULONGLONG nameLength = ULONGLONG(name.GetLength()) + 1;
        ULONGLONG size = nameLength + dataLength + 8;
        if (size > 0xFFFFFFFFull)
            return false;  // the entry's size word cannot hold it

        WriteWord(container, static_cast<DWORD>(size));
        WriteWord(container, static_cast<DWORD>(nameLength));
        container.Write(name.GetString(), static_cast<UINT>(nameLength));
        // A throw, not a return, because part of the entry is already written and only the handler
        // cuts it off again.
        if (!CopyCFileToCFile(file, dataLength, kCopyBlock, container))
            throw CFile::Exception("the file ended early");
        container.Flush();
        // The count changes only once the data is in place.
        DWORD count = 0;
        if (!CompFileGetCountFromCFile(container, count))
            throw CFile::Exception("the count cannot be read");
        // Reading the count moved the position behind it, so it has to be set back before the new
        // value is written.
        container.Seek(kCountOffset, CFile::begin);
        WriteWord(container, count + 1);
        container.Close();
        return true;
    } catch (...) {
        // Put the container back as it was, so the next append is not hidden
        // behind a partial entry.
        try {
            if (container.IsOpen() && countRead) {
                container.SetLength(oldLength);
                container.Seek(kCountOffset, CFile::begin);
                WriteWord(container, oldCount);
                container.Close();
            }
        } catch (...) {
        }
        return false;
    }
}

// Starts at the current position of both files. 150000 bytes in blocks of 65536 go as 65536, 65536
// and 18928; a count of 0 succeeds without a read.
bool CopyCFileToCFile(CFile& source, ULONGLONG count, UINT blockSize, CFile& target) {
    try {
        std::unique_ptr<BYTE[]> buffer = AllocateBlock(blockSize);
        if (!buffer)
            return false;
        while (count > 0) {
            UINT wanted = static_cast<UINT>(std::min<ULONGLONG>(count, blockSize));
            UINT got = source.Read(buffer.get(), wanted);
            target.Write(buffer.get(), got);
            count -= got;
            if (got < wanted)
                break;
        }
        return count == 0;
    } catch (...) {
        return false;
    }
}

bool WriteFileContentsToArchive(const CString& path, UINT blockSize, CArchive& archive) {
    try {
        CFile file;
        if (!file.Open(path, CFile::modeRead))
            return false;
        std::unique_ptr<BYTE[]> buffer = AllocateBlock(blockSize);
        if (!buffer)
            return false;
        for (;;) {
            UINT got = file.Read(buffer.get(), blockSize);
            archive.Write(buffer.get(), got);
            // A short read marks the end. A file of exactly two blocks needs a third read, which
            // gets 0 bytes and ends the loop.
            if (got < blockSize)
                break;
        }
        return true;
    } catch (...) {
        return false;
    }
}

// Reads until the archive runs out, so nothing that follows in the same archive is left for a
// later reader.
bool WriteArchiveContentsToFile(CArchive& archive, UINT blockSize, const CString& path) {
    try {
        ClearReadOnly(path);
        std::remove(SystemPath(path).c_str());
        CFile file;
        if (!file.Open(path, CFile::modeCreate | CFile::modeWrite))
            return false;
        std::unique_ptr<BYTE[]> buffer = AllocateBlock(blockSize);
        if (!buffer)
            return false;
        for (;;) {
            UINT got = archive.Read(buffer.get(), blockSize);
            file.Write(buffer.get(), got);
            if (got < blockSize)
                break;
        }
        file.Close();
        return true;
    } catch (...) {
        return false;
    }
}
