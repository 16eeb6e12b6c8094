#pragma once
// CFile: a binary file on a POSIX descriptor, with the open flags and seek
// origins of the class library. CMemFile keeps its bytes in memory.
#include <cerrno>
#include <string>
#include <vector>

#include "foundation/Exception.h"
#include "platform/mfc/Afx.h"

class CFile : public CObject {
public:
    LINTARO_EXCEPTION("File");

    enum OpenFlags : UINT {
        modeRead = 0x0000,
        modeWrite = 0x0001,
        modeReadWrite = 0x0002,
        // Sharing is not enforced on this system; the flags are accepted.
        shareCompat = 0x0000,
        shareExclusive = 0x0010,
        shareDenyWrite = 0x0020,
        shareDenyRead = 0x0030,
        shareDenyNone = 0x0040,
        modeNoInherit = 0x0080,
        modeCreate = 0x1000,
        modeNoTruncate = 0x2000,
        typeText = 0x4000,
        typeBinary = 0x8000,
    };
    enum SeekPosition { begin = 0, current = 1, end = 2 };

    CFile() = default;
    // Opens or throws CFile::Exception.
    CFile(const char* path, UINT openFlags);
    ~CFile() override;  // closes, never throws

    // False on failure, with the system error as the thread's last error.
    virtual bool Open(const char* path, UINT openFlags);
    // Throw CFile::Exception with the system's text on failure.
    virtual void Close();
    // Fewer bytes than asked at the end of the file.
    virtual UINT Read(void* buffer, UINT count);
    virtual void Write(const void* buffer, UINT count);
    virtual ULONGLONG Seek(LONGLONG offset, UINT from);
    virtual ULONGLONG GetPosition() const;
    virtual ULONGLONG GetLength() const;
    virtual void SetLength(ULONGLONG length);
    virtual void Flush();

    void SeekToBegin() { Seek(0, begin); }
    ULONGLONG SeekToEnd() { return Seek(0, end); }

    bool IsOpen() const { return fd_ >= 0; }
    const std::string& GetFilePath() const { return path_; }
    std::string GetFileName() const;

protected:
    // Throws CFile::Exception "<what> \"<path>\". <system text>" for errno.
    [[noreturn]] void Fail(const char* what, int error) const;
    std::string path_;

private:
    int fd_ = -1;
};

// A read-only view of the bytes [offset, offset + length) of a file, read as a
// file of its own: reads end at the view's end as at a file's end, and a seek
// outside the view fails, so no byte past it is ever read.
class CFileRange : public CFile {
public:
    // False as Open is. The view goes by label in errors, the file's path when
    // there is none. The range is not checked against the file's length.
    bool OpenRange(const char* path, ULONGLONG offset, ULONGLONG length, const char* label = nullptr);
    // Only OpenRange opens a view.
    bool Open(const char* path, UINT openFlags) override { return false; }
    UINT Read(void* buffer, UINT count) override;
    void Write(const void* buffer, UINT count) override { Fail("unable to write", EBADF); }
    ULONGLONG Seek(LONGLONG offset, UINT from) override;
    ULONGLONG GetPosition() const override { return CFile::GetPosition() - offset_; }
    ULONGLONG GetLength() const override { return length_; }
    void SetLength(ULONGLONG length) override { Fail("unable to set the length of", EBADF); }

private:
    ULONGLONG offset_ = 0;
    ULONGLONG length_ = 0;
};

// A file in memory: reads, writes and seeks as a file does; the data grows on write.
class CMemFile : public CFile {
public:
    CMemFile() = default;
    explicit CMemFile(std::vector<BYTE> data) : data_(std::move(data)) {}

    bool Open(const char* path, UINT openFlags) override { return false; }
    void Close() override {}
    UINT Read(void* buffer, UINT count) override;
    void Write(const void* buffer, UINT count) override;
    ULONGLONG Seek(LONGLONG offset, UINT from) override;
    ULONGLONG GetPosition() const override { return pos_; }
    ULONGLONG GetLength() const override { return data_.size(); }
    void SetLength(ULONGLONG length) override;
    void Flush() override {}

    const std::vector<BYTE>& Data() const { return data_; }

private:
    std::vector<BYTE> data_;
    size_t pos_ = 0;
};
