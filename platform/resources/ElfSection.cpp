/*
 * Finds a section by name in an ELF file and copies its bytes, for 32-bit and 64-bit files in
 * either byte order. The identification bytes choose a Layout, Fields decodes numbers at the
 * offsets it gives, and File checks each range against the file size before reading. The section
 * table is read first, then the name table it points to, and only then the contents of the
 * matching section.
 */
#include "platform/resources/ElfSection.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace platform {
namespace {

constexpr uint16_t kSectionIndexExtended = 0xFFFF;  // SHN_XINDEX
constexpr uint32_t kSectionNoBits = 8;              // SHT_NOBITS

// Borrows the descriptor and doesn't close it. pread leaves the descriptor's own position alone,
// and the size is the one taken at the start.
class File {
public:
    File(int fd, uint64_t size) : fd_(fd), size_(size) {}
    uint64_t Size() const { return size_; }

    // Reads exactly [offset, offset + n); false with error_ set otherwise.
    bool Read(uint64_t offset, uint64_t n, std::string* out) {
        // Subtracting avoids the overflow that offset + n could have: with size 100, offset 90 and
        // n 20, 20 is more than the 10 bytes left. Checking before the resize also keeps a false
        // size from allocating more than the file's length.
        if (offset > size_ || n > size_ - offset) return Fail(ENOEXEC);
        out->resize(n);
        uint64_t done = 0;
        while (done < n) {
            ssize_t got = pread(fd_, &(*out)[done], n - done, static_cast<off_t>(offset + done));
            if (got < 0) {
                if (errno == EINTR) continue;
                return Fail(errno);
            }
            if (got == 0) return Fail(ENOEXEC);  // the file shrank under us
            done += static_cast<uint64_t>(got);
        }
        return true;
    }
    bool Fail(int error) {
        error_ = error;
        return false;
    }
    int Error() const { return error_; }

private:
    int fd_;
    uint64_t size_;
    int error_ = 0;
};

// Field reader over one header in the file's byte order.
class Fields {
public:
    Fields(const std::string& bytes, bool bigEndian) : bytes_(bytes), big_(bigEndian) {}
    // The bytes 01 02 give 0x0201 in little-endian order and 0x0102 in big-endian order. The
    // caller makes sure that offset + width lies within the bytes and that width is at most 8.
    uint64_t Get(size_t offset, size_t width) const {
        uint64_t v = 0;
        for (size_t i = 0; i < width; ++i) {
            uint64_t b = static_cast<uint8_t>(bytes_[offset + i]);
            v |= big_ ? b << (8 * (width - 1 - i)) : b << (8 * i);
        }
        return v;
    }

private:
    // A reference, so the header string must outlive the reader.
    const std::string& bytes_;
    bool big_;
};

// Byte positions of the fields in each header, plus the header sizes. `word` is the width of the
// fields that differ between the classes, 4 or 8 bytes.
struct Layout {
    size_t headerSize, shoff, shentsize, shnum, shstrndx;  // file header
    size_t sectionSize, name, type, offset, size, link, word;  // section header
};

const Layout kElf32 = {52, 32, 46, 48, 50, 40, 0, 4, 16, 20, 24, 4};
const Layout kElf64 = {64, 40, 58, 60, 62, 64, 0, 4, 24, 32, 40, 8};

struct Section {
    uint64_t name, type, offset, size, link;
};

}  // namespace

// Returns 0 or an errno value. A missing section isn't an error: the result is 0 with *found false
// and *contents untouched.
int ReadElfSection(int fd, const std::string& wanted, std::string* contents, bool* found) {
    *found = false;
    struct stat st;
    if (fstat(fd, &st) != 0) return errno;
    if (S_ISDIR(st.st_mode)) return EISDIR;
    if (!S_ISREG(st.st_mode)) return ENOEXEC;
    File file(fd, static_cast<uint64_t>(st.st_size));

    std::string ident;
    if (!file.Read(0, 16, &ident)) return file.Error();
    if (std::memcmp(ident.data(), "\x7F" "ELF", 4) != 0) return ENOEXEC;
    const Layout* layout = ident[4] == 1 ? &kElf32 : ident[4] == 2 ? &kElf64 : nullptr;
    if (!layout || (ident[5] != 1 && ident[5] != 2)) return ENOEXEC;
    const bool big = ident[5] == 2;
    const size_t word = layout->word;

    std::string header;
    if (!file.Read(0, layout->headerSize, &header)) return file.Error();
    Fields h(header, big);
    uint64_t shoff = h.Get(layout->shoff, word);
    uint64_t shentsize = h.Get(layout->shentsize, 2);
    uint64_t shnum = h.Get(layout->shnum, 2);
    uint64_t shstrndx = h.Get(layout->shstrndx, 2);
    if (shoff == 0) return 0;  // no section headers: no resources
    // Larger entries are accepted, since the table is stepped through by shentsize and only the
    // known part is decoded. This check also rules out a zero divisor below.
    if (shentsize < layout->sectionSize) return ENOEXEC;

    auto parseSection = [&](const std::string& raw, size_t at) {
        Fields f(raw, big);
        return Section{f.Get(at + layout->name, 4), f.Get(at + layout->type, 4), f.Get(at + layout->offset, word),
                       f.Get(at + layout->size, word), f.Get(at + layout->link, 4)};
    };
    auto readSection = [&](uint64_t index, Section* s) {
        std::string raw;
        if (!file.Read(shoff + index * shentsize, layout->sectionSize, &raw)) return false;
        *s = parseSection(raw, 0);
        return true;
    };

    // Many sections: the real count and name-table index live in section 0.
    if (shnum == 0 || shstrndx == kSectionIndexExtended) {
        Section first;
        if (!readSection(0, &first)) return file.Error();
        if (shnum == 0) shnum = first.size;
        if (shstrndx == kSectionIndexExtended) shstrndx = first.link;
    }
    // The division comes first so that shnum * shentsize can't overflow, and shoff is checked
    // before it is subtracted.
    if (shnum > file.Size() / shentsize || shoff > file.Size() ||
        shnum * shentsize > file.Size() - shoff || shstrndx >= shnum)
        return ENOEXEC;

    // The whole table in one read rather than a read per section.
    std::string headers;
    if (!file.Read(shoff, shnum * shentsize, &headers)) return file.Error();
    const Section names = parseSection(headers, shstrndx * shentsize);
    std::string table;
    // A section without bytes in the file sets no read error, so ENOEXEC stands in for it.
    if (names.type == kSectionNoBits || !file.Read(names.offset, names.size, &table))
        return file.Error() ? file.Error() : ENOEXEC;

    for (uint64_t i = 0; i < shnum; ++i) {
        const Section s = parseSection(headers, i * shentsize);
        // Names are offsets into the table, and each must start and end with a NUL inside it.
        if (s.name >= table.size()) return ENOEXEC;
        size_t end = table.find('\0', s.name);
        if (end == std::string::npos) return ENOEXEC;
        if (table.compare(s.name, end - s.name, wanted) != 0) continue;
        // The first match decides. If its read fails, *contents may have changed but *found stays
        // false.
        if (s.type == kSectionNoBits || !file.Read(s.offset, s.size, contents))
            return file.Error() ? file.Error() : ENOEXEC;
        *found = true;
        return 0;
    }
    return 0;
}

}  // namespace platform
