/*
 * Moves numbers and strings between memory and a CFile through one buffer, in a single direction
 * fixed at construction. When loading, the bytes from cur_ to end_ are read ahead and not yet
 * taken; when storing, those before cur_ wait to be written. Numbers and string prefixes pass
 * through Write and ReadExactly in little-endian order, and done_ counts what the caller has
 * moved, not what the file has. Close must run before the file is used directly again, as it
 * writes the waiting bytes or seeks back over the unread ones.
 */
#include "platform/mfc/CArchive.h"

#include <algorithm>
#include <cstring>

#include "platform/base/CodePage.h"

// A buffer size below 16, even a negative one, is raised to 16, which leaves room for the largest
// number, 8 bytes.
CArchive::CArchive(CFile* file, UINT mode, int bufferSize)
    : file_(file), loading_((mode & load) != 0),
      buffer_(static_cast<size_t>(std::max(bufferSize, 16))) {
    if (!file_)
        throw Exception("no file given");
}

// An exception must not leave a destructor, so a failed last write is lost here. A caller who
// needs to know calls Close first.
CArchive::~CArchive() {
    if (!file_)
        return;
    try {
        Close();
    } catch (...) {
    }
}

// Lets go of the file without closing it; a second call does nothing. If Flush throws, file_ stays
// set and the destructor tries again.
void CArchive::Close() {
    if (!file_)
        return;
    Flush();
    file_ = nullptr;
}

// Drops waiting bytes unwritten and does not move the file back over bytes read ahead.
void CArchive::Abort() {
    file_ = nullptr;
    cur_ = end_ = 0;
}

void CArchive::Flush() {
    if (!file_)
        return;
    if (loading_) {
        // Give the file back the bytes read ahead but not taken.
        if (end_ > cur_) {
            // With 4096 bytes read ahead and 100 taken, this seeks back 3996, to where the caller
            // believes the file is.
            file_->Seek(-static_cast<LONGLONG>(end_ - cur_), CFile::current);
            end_ = cur_;
        }
        cur_ = end_ = 0;
    } else {
        WriteOut();
    }
}

// Starts with a space so that messages can append it directly; empty when there is no file or no
// path.
std::string CArchive::FileLabel() const {
    return file_ && !file_->GetFilePath().empty() ? " \"" + file_->GetFilePath() + "\"" : std::string();
}

void CArchive::ThrowEndOfFile() const {
    throw EndOfFile("attempt to read past the end of the file" + FileLabel());
}

ULONGLONG CArchive::GetBytesRemaining() const {
    if (!file_ || !loading_)
        return 0;
    // The file's position is already past the buffered bytes, so those are added: length 100,
    // position 64 and 14 unread give 50. A position beyond the end counts as nothing left instead
    // of wrapping round.
    ULONGLONG length = file_->GetLength(), pos = file_->GetPosition();
    return (end_ - cur_) + (length > pos ? length - pos : 0);
}

// wanted sets the least size of the buffer, not how much arrives. After one read, callers see the
// end of the file by cur_ still being equal to end_.
void CArchive::FillBuffer(UINT wanted) {
    // Keep the unread bytes, then read as much as fits.
    if (cur_ > 0) {
        std::memmove(buffer_.data(), buffer_.data() + cur_, end_ - cur_);
        end_ -= cur_;
        cur_ = 0;
    }
    if (buffer_.size() < wanted)
        buffer_.resize(wanted);
    try {
        end_ += file_->Read(buffer_.data() + end_, static_cast<UINT>(buffer_.size() - end_));
    } catch (const std::exception& e) {
        throw Exception("unable to read" + FileLabel(), e);
    }
}

// At the end of the file it returns a short count and does not throw; ReadExactly turns that into
// EndOfFile.
UINT CArchive::Read(void* buffer, UINT count) {
    if (!file_ || !loading_)
        throw Exception("the archive is not open for reading");
    auto* out = static_cast<BYTE*>(buffer);
    UINT got = 0;
    while (got < count) {
        // The direct path is taken only once the buffer is empty, which keeps the bytes in order.
        // With a 16-byte buffer holding 5, a read of 40 takes those 5 and then 35 straight from
        // the file.
        if (cur_ == end_) {
            // Large reads go straight to the file.
            if (count - got >= buffer_.size()) {
                UINT n;
                try {
                    n = file_->Read(out + got, count - got);
                } catch (const std::exception& e) {
                    throw Exception("unable to read" + FileLabel(), e);
                }
                got += n;
                done_ += n;
                break;
            }
            FillBuffer(1);
            if (cur_ == end_)
                break;
        }
        size_t n = std::min<size_t>(count - got, end_ - cur_);
        std::memcpy(out + got, buffer_.data() + cur_, n);
        cur_ += n;
        got += static_cast<UINT>(n);
        done_ += n;
    }
    return got;
}

void CArchive::ReadExactly(void* buffer, UINT count) {
    // Most reads are a few bytes the buffer already holds.
    if (loading_ && file_ && end_ - cur_ >= count) {
        std::memcpy(buffer, buffer_.data() + cur_, count);
        cur_ += count;
        done_ += count;
        return;
    }
    if (Read(buffer, count) != count)
        ThrowEndOfFile();
}

void CArchive::WriteOut() {
    if (cur_ == 0)
        return;
    size_t n = cur_;
    // Cleared before the write, so that after a failure the destructor does not send the same
    // bytes again.
    cur_ = 0;
    try {
        file_->Write(buffer_.data(), static_cast<UINT>(n));
    } catch (const std::exception& e) {
        throw WriteError("unable to write" + FileLabel(), e);
    }
}

void CArchive::Write(const void* buffer, UINT count) {
    if (!file_ || loading_)
        throw Exception("the archive is not open for writing");
    if (buffer_.size() - cur_ >= count) {
        std::memcpy(buffer_.data() + cur_, buffer, count);
        cur_ += count;
        done_ += count;
        return;
    }
    auto* in = static_cast<const BYTE*>(buffer);
    // Fills the buffer before emptying it: 20 bytes into a 16-byte buffer holding 10 put in 6,
    // write out 16 and leave 14 waiting.
    while (count > 0) {
        if (cur_ == buffer_.size())
            WriteOut();
        size_t n = std::min<size_t>(count, buffer_.size() - cur_);
        std::memcpy(buffer_.data() + cur_, in, n);
        cur_ += n;
        in += n;
        count -= static_cast<UINT>(n);
        done_ += n;
    }
}

namespace {

// Works by shifts, so the result does not depend on the machine's byte order: the WORD 0x1234 is
// stored as 34 12.
template <class T>
void PutLittleEndian(CArchive& ar, T v) {
    BYTE bytes[sizeof(T)];
    for (size_t i = 0; i < sizeof(T); ++i)
        bytes[i] = static_cast<BYTE>(static_cast<ULONGLONG>(v) >> (8 * i));
    ar.Write(bytes, sizeof(T));
}

}  // namespace

CArchive& CArchive::operator<<(BYTE v) { PutLittleEndian(*this, v); return *this; }
CArchive& CArchive::operator<<(WORD v) { PutLittleEndian(*this, v); return *this; }
CArchive& CArchive::operator<<(DWORD v) { PutLittleEndian(*this, v); return *this; }
CArchive& CArchive::operator<<(LONG v) { PutLittleEndian(*this, static_cast<DWORD>(v)); return *this; }
CArchive& CArchive::operator<<(ULONGLONG v) { PutLittleEndian(*this, v); return *this; }

// size may be at most 8, the room in bytes.
ULONGLONG CArchive::GetNumberFromFile(size_t size) {
    BYTE bytes[sizeof(ULONGLONG)];
    ReadExactly(bytes, static_cast<UINT>(size));
    ULONGLONG v = 0;
    for (size_t i = 0; i < size; ++i)
        v |= static_cast<ULONGLONG>(bytes[i]) << (8 * i);
    return v;
}

CArchive& CArchive::operator<<(const CString& v) {
    // Length 254 is stored as FE, 255 as FF FF 00, and from 65534 on a DWORD follows FF FF FF.
    // 65534 must not go out as a WORD, because 0xFFFE there is what the reader takes for the
    // Unicode tag.
    ULONGLONG length = static_cast<ULONGLONG>(v.GetLength());
    if (length < 0xFF) {
        *this << static_cast<BYTE>(length);
    } else if (length < 0xFFFE) {
        *this << static_cast<BYTE>(0xFF) << static_cast<WORD>(length);
    } else {
        *this << static_cast<BYTE>(0xFF) << static_cast<WORD>(0xFFFF) << static_cast<DWORD>(length);
    }
    Write(v.GetString(), static_cast<UINT>(length));
    return *this;
}

namespace {

// The length prefix of a CString; wide is set when the Unicode tag comes first.
ULONGLONG ReadStringLength(CArchive& ar, bool& wide) {
    wide = false;
    BYTE b;
    ar >> b;
    if (b < 0xFF)
        return b;
    WORD w;
    ar >> w;
    // After the tag the length starts over with a single byte: FF FE FF 03 means three UTF-16
    // units. The tag is looked for once, so a second 0xFFFE is a plain length.
    if (w == 0xFFFE) {
        wide = true;
        ar >> b;
        if (b < 0xFF)
            return b;
        ar >> w;
    }
    if (w < 0xFFFF)
        return w;
    DWORD d;
    ar >> d;
    if (d < 0xFFFFFFFF)
        return d;
    ULONGLONG q;
    ar >> q;
    return q;
}

}  // namespace

CArchive& CArchive::ReadString(CString& v) {
    bool wide;
    ULONGLONG length = ReadStringLength(*this, wide);
    ULONGLONG bytes = wide ? length * 2 : length;
    // The buffer usually holds the whole string; only a longer one asks the file
    // for its length and position.
    if (length > end_ - cur_ || bytes > end_ - cur_) {
        ULONGLONG remaining = GetBytesRemaining();
        // Checked before any memory is reserved, so a damaged length ends here. Both values are
        // needed, as doubling can wrap: a length of 2^63 gives bytes = 0.
        if (length > remaining || bytes > remaining)
            ThrowEndOfFile();
    }
    if (!wide) {
        // Files of the Windows program hold code page 1252 where ours hold UTF-8.
        if (length <= end_ - cur_) {
            // Converted straight from the buffer, without a copy of its own.
            std::string_view text(reinterpret_cast<const char*>(buffer_.data() + cur_), static_cast<size_t>(length));
            // text points into buffer_, so it has to be used up before anything refills the
            // buffer; cur_ moves on only afterwards.
            if (platform::IsLegacyTextAsIs(text))
                std::memcpy(v.GetBufferSetLength(static_cast<int>(length)), text.data(), text.size());
            else
                v = CString(platform::FromLegacyText(text));
            cur_ += static_cast<size_t>(length);
            // Counted by hand, because this path does not go through ReadExactly.
            done_ += length;
            return *this;
        }
        std::string text(static_cast<size_t>(length), '\0');
        ReadExactly(text.data(), static_cast<UINT>(length));
        v = CString(platform::FromLegacyText(text));
    } else {
        std::vector<BYTE> raw(static_cast<size_t>(bytes));
        ReadExactly(raw.data(), static_cast<UINT>(bytes));
        std::u16string units(static_cast<size_t>(length), u'\0');
        for (size_t i = 0; i < units.size(); ++i)
            units[i] = static_cast<char16_t>(raw[2 * i] | (raw[2 * i + 1] << 8));
        std::string text;
        // Text the code page cannot hold raises an exception instead of being altered; the message
        // shows it as UTF-8, code page 65001. Its bytes have been taken from the archive by then.
        if (!platform::TryUtf16ToAnsi(units, text))
            throw Exception(platform::NotInCodePage("the text", platform::Utf16ToAnsi(units, 65001)) +
                            (FileLabel().empty() ? std::string() : ", in" + FileLabel()));
        v = CString(std::move(text));
    }
    return *this;
}
