#pragma once
// CArchive: the binary stream of the legacy document files over a CFile, with a
// buffer. Numbers are little-endian; a CString is a length prefix and its bytes:
//   length < 255          1 byte
//   length < 0xFFFE       0xFF, u16
//   otherwise             0xFF, u16 0xFFFF, u32
// On reading, 0xFF with u16 0xFFFE in front of the length marks UTF-16LE text,
// which is converted to the ANSI code page.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "foundation/Exception.h"
#include "platform/mfc/CFile.h"
#include "platform/mfc/CString.h"

class CArchive {
public:
    LINTARO_EXCEPTION("Archive");
    // Reading needs more bytes than the data holds.
    class EndOfFile : public Exception {
    public:
        using Exception::Exception;
    };
    // The underlying file could not be written.
    class WriteError : public Exception {
    public:
        using Exception::Exception;
    };

    enum Mode { store = 0, load = 1 };

    CArchive(CFile* file, UINT mode, int bufferSize = 4096);
    // Flushes what is still buffered; errors are lost here, so call Close.
    ~CArchive();
    CArchive(const CArchive&) = delete;
    CArchive& operator=(const CArchive&) = delete;

    bool IsLoading() const { return loading_; }
    bool IsStoring() const { return !loading_; }
    CFile* GetFile() const { return file_; }

    // Writes the buffer out (storing) or puts the file back at the first byte
    // not yet taken (loading), then detaches from the file.
    void Close();
    // Drops the buffer and detaches without writing.
    void Abort();
    void Flush();

    // Bytes taken from (or given to) the archive since it was opened.
    ULONGLONG GetBytesDone() const { return done_; }
    // Bytes still to be read: the buffered ones and the rest of the file.
    ULONGLONG GetBytesRemaining() const;

    // Fewer bytes than asked only at the end of the data.
    UINT Read(void* buffer, UINT count);
    void Write(const void* buffer, UINT count);
    // Exactly count bytes or EndOfFile.
    void ReadExactly(void* buffer, UINT count);

    CArchive& operator<<(BYTE v);
    CArchive& operator<<(WORD v);
    CArchive& operator<<(DWORD v);
    CArchive& operator<<(LONG v);
    CArchive& operator<<(ULONGLONG v);
    CArchive& operator<<(const CString& v);
    CArchive& operator<<(const char* v) { return *this << CString(v); }

    // Most reads take a few bytes that the buffer holds; those are inline.
    CArchive& operator>>(BYTE& v) { v = static_cast<BYTE>(GetNumber(sizeof v)); return *this; }
    CArchive& operator>>(WORD& v) { v = static_cast<WORD>(GetNumber(sizeof v)); return *this; }
    CArchive& operator>>(DWORD& v) { v = static_cast<DWORD>(GetNumber(sizeof v)); return *this; }
    CArchive& operator>>(LONG& v) { v = static_cast<LONG>(static_cast<DWORD>(GetNumber(4))); return *this; }
    CArchive& operator>>(ULONGLONG& v) { v = GetNumber(sizeof v); return *this; }
    // The length is checked against the remaining bytes before anything is
    // allocated, so a damaged prefix gives EndOfFile.
    CArchive& operator>>(CString& v) {
        // Short ASCII texts, most of a file's, straight from the buffer.
        if (loading_ && file_ && cur_ < end_) {
            size_t length = buffer_[cur_];
            if (length == 0) {  // most texts of a record are empty
                v.Empty();
                ++cur_;
                ++done_;
                return *this;
            }
            if (length < 0xFF && length < end_ - cur_) {
                const BYTE* text = buffer_.data() + cur_ + 1;
                // Eight bytes at a time: any byte with its top bit set is not ASCII.
                uint64_t bits = 0;
                size_t i = 0;
                for (; i + 8 <= length; i += 8) {
                    uint64_t word;
                    std::memcpy(&word, text + i, 8);
                    bits |= word;
                }
                for (; i < length; ++i)
                    bits |= text[i];
                if ((bits & 0x8080808080808080ull) == 0) {
                    // Into the string's own room: a string read again and again keeps it.
                    std::memcpy(v.GetBufferSetLength(static_cast<int>(length)), text, length);
                    cur_ += length + 1;
                    done_ += length + 1;
                    return *this;
                }
            }
        }
        return ReadString(v);
    }

private:
    ULONGLONG GetNumber(size_t size) {
        if (!loading_ || !file_ || end_ - cur_ < size)
            return GetNumberFromFile(size);
        const BYTE* bytes = buffer_.data() + cur_;
        ULONGLONG v = 0;
        if constexpr (__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__) {
            // The file's order is the machine's: the number's bytes are its low
            // ones, one load of its width (sizes are those of the types, at most 8).
            std::memcpy(&v, bytes, size);
        } else {
            for (size_t i = 0; i < size; ++i)
                v |= static_cast<ULONGLONG>(bytes[i]) << (8 * i);
        }
        cur_ += size;
        done_ += size;
        return v;
    }
    ULONGLONG GetNumberFromFile(size_t size);
    CArchive& ReadString(CString& v);
    void FillBuffer(UINT wanted);
    void WriteOut();
    [[noreturn]] void ThrowEndOfFile() const;
    std::string FileLabel() const;

    CFile* file_;
    bool loading_;
    std::vector<BYTE> buffer_;
    size_t cur_ = 0;  // next byte to take (load) or free place (store)
    size_t end_ = 0;  // end of the valid bytes when loading
    ULONGLONG done_ = 0;
};
