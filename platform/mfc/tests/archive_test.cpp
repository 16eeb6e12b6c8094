/*
 * Checks the byte format that CArchive writes and reads, and the file classes beneath it. The
 * format tests store values into a memory file, compare the bytes, and load them again or load
 * bytes written by hand. Others use real files, for the file position after Close, for system
 * errors and for a view of part of a file. Where the expected text depends on the code page, a
 * ScopedCodePage sets it for the length of a scope.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

#include "testsupport/ScopedCodePage.h"
#include "testsupport/TestSupport.h"
#include "platform/base/CodePage.h"
#include "platform/mfc/CArchive.h"
#include "platform/mfc/CFile.h"

namespace {

using Bytes = std::vector<BYTE>;

// Runs the given writes against a storing archive and returns the bytes. The archive buffers its
// output, so Close has to come before Data is read.
template <class F>
Bytes Stored(F write) {
    CMemFile file;
    CArchive ar(&file, CArchive::store);
    write(ar);
    ar.Close();
    return file.Data();
}

TEST(CArchiveTest, NumbersAreLittleEndian) {
    Bytes b = Stored([](CArchive& ar) {
        ar << static_cast<BYTE>(0xAB) << static_cast<WORD>(0x1234) << static_cast<DWORD>(0xDEADBEEF)
           << static_cast<LONG>(-2);
    });
    // 1 + 2 + 4 + 4 = 11 bytes, lowest byte first and without padding; -2 is stored as FE FF FF
    // FF.
    EXPECT_EQ(b, (Bytes{0xAB, 0x34, 0x12, 0xEF, 0xBE, 0xAD, 0xDE, 0xFE, 0xFF, 0xFF, 0xFF}));

    CMemFile file(b);
    CArchive ar(&file, CArchive::load);
    BYTE u8;
    WORD u16;
    DWORD u32;
    LONG i32;
    ar >> u8 >> u16 >> u32 >> i32;
    EXPECT_EQ(u8, 0xAB);
    EXPECT_EQ(u16, 0x1234);
    EXPECT_EQ(u32, 0xDEADBEEFu);
    EXPECT_EQ(i32, -2);
    EXPECT_EQ(ar.GetBytesDone(), b.size());
}

// The cases sit on both sides of each change of form. Up to 254 the length is one byte; from 255
// it is FF and a 16-bit length; from 0xFFFE it is FF, FF FF and a 32-bit length. 0xFFFE cannot use
// the 16-bit form, because FF FE FF is the tag of a Unicode string.
TEST(CArchiveTest, StringPrefixForms) {
    struct Case { int length; Bytes prefix; };
    const Case cases[] = {
        {0, {0x00}},
        {1, {0x01}},
        {254, {0xFE}},
        {255, {0xFF, 0xFF, 0x00}},
        {0xFFFD, {0xFF, 0xFD, 0xFF}},
        {0xFFFE, {0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0x00, 0x00}},
        {0xFFFF, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00}},
        {0x10000, {0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x01, 0x00}},
    };
    for (const Case& c : cases) {
        std::string text(static_cast<size_t>(c.length), 'x');
        // A different last character shows up a text that lost its end or was shifted. The empty
        // text has no last character to set.
        if (c.length)
            text.back() = 'y';
        Bytes b = Stored([&](CArchive& ar) { ar << CString(text); });
        // Must stop the test on failure, because the iterator sums below would otherwise run past
        // the end of b.
        ASSERT_EQ(b.size(), c.prefix.size() + text.size()) << c.length;
        EXPECT_EQ(Bytes(b.begin(), b.begin() + c.prefix.size()), c.prefix) << c.length;
        EXPECT_EQ(std::string(b.begin() + c.prefix.size(), b.end()), text) << c.length;

        CMemFile file(b);
        CArchive ar(&file, CArchive::load);
        CString back;
        ar >> back;
        EXPECT_EQ(back.str(), text) << c.length;
    }
}

TEST(CArchiveTest, UnicodeTaggedStringsAreConvertedToTheAnsiCodePage) {
    // The count after the tag is in UTF-16 units, not bytes: 02 stands for the four bytes E9 00 AC
    // 20. In code page 1252 they shrink to two, E9 and 80.
    testsupport::ScopedCodePage codePage(1252);
    // "é€" in the short and the long length form after the tag.
    const Bytes fits[] = {{0xFF, 0xFE, 0xFF, 0x02, 0xE9, 0x00, 0xAC, 0x20},
                          {0xFF, 0xFE, 0xFF, 0xFF, 0x02, 0x00, 0xE9, 0x00, 0xAC, 0x20}};
    for (const Bytes& b : fits) {
        CMemFile file(b);
        CArchive ar(&file, CArchive::load);
        CString s;
        ar >> s;
        EXPECT_EQ(s, "\xE9\x80");
        EXPECT_EQ(ar.GetBytesDone(), b.size());
    }
    // "é€ж": ж has no place in code page 1252, and a "?" would lose it unseen.
    CMemFile file(Bytes{0xFF, 0xFE, 0xFF, 0x03, 0xE9, 0x00, 0xAC, 0x20, 0x36, 0x04});
    CArchive ar(&file, CArchive::load);
    CString s;
    try {
        ar >> s;
        ADD_FAILURE() << "no error";
    } catch (const std::exception& e) {
        // The error must show the text itself, with the character that does not fit written as an
        // escape. Only this part of the message is compared.
        EXPECT_NE(std::string(e.what()).find("\"\xE9\x80\\u0436\" has characters that code page 1252 cannot hold"),
                  std::string::npos)
            << e.what();
    }
}

TEST(CArchiveTest, TextsOfWindowsFilesReadAsUtf8UnderUtf8) {
    // Code page 1252 bytes where UTF-8 is expected come back as UTF-8; UTF-8
    // and ASCII stay as they are. Under 1252 nothing is converted.
    const struct {
        // An E9 at the very end is not valid UTF-8, as it announces two more bytes, so it is read
        // as the 1252 letter and grows to C3 A9. C3 A9 is already a whole sequence and stays.
        unsigned codePage;
        Bytes stored;
        std::string read;
    } cases[] = {
        {65001, {0x04, 'c', 'a', 'f', 0xE9}, "caf\xC3\xA9"},
        {65001, {0x05, 'c', 'a', 'f', 0xC3, 0xA9}, "caf\xC3\xA9"},
        {65001, {0x03, 'a', 'b', 'c'}, "abc"},
        {1252, {0x04, 'c', 'a', 'f', 0xE9}, "caf\xE9"},
    };
    for (const auto& c : cases) {
        testsupport::ScopedCodePage codePage(c.codePage);
        CMemFile file(c.stored);
        CArchive ar(&file, CArchive::load);
        CString s;
        ar >> s;
        EXPECT_EQ(s.str(), c.read) << c.codePage;
    }
}

TEST(CArchiveTest, ReadingIntoAStringReplacesAllOfItsText) {
    // One string read again and again, as the project reader does: a shorter
    // or converted text must leave nothing of the one before.
    testsupport::ScopedCodePage codePage(65001);
    // The first text has 42 characters, enough to need memory of its own in common string
    // implementations, so the short ones after it are read into a string that was large before.
    Bytes b = Stored([](CArchive& ar) {
        ar << CString("a caption longer than a short string holds") << CString("ab") << CString();
    });
    // Appended as raw bytes, as a program under code page 1252 would have stored them. The first
    // text grows from four bytes to five on reading, and "z" then has to replace all five.
    const Bytes windowsText = {0x04, 'c', 'a', 'f', 0xE9, 0x01, 'z'};
    b.insert(b.end(), windowsText.begin(), windowsText.end());
    CMemFile file(b);
    CArchive ar(&file, CArchive::load);
    CString s;
    for (const char* expected : {"a caption longer than a short string holds", "ab", "", "caf\xC3\xA9", "z"}) {
        ar >> s;
        EXPECT_EQ(s.str(), expected);
    }
    // The count follows the stored bytes, not the longer converted text.
    EXPECT_EQ(ar.GetBytesDone(), b.size());
}

TEST(CArchiveTest, ShortDataRaisesEndOfFileWithoutAllocating) {
    // In the second case the prefix says 5 and two characters follow. FF 00 breaks off inside a
    // 16-bit length. F0 FF FF FF announces 0xFFFFFFF0 bytes where one is present. The tagged text
    // with count 2 needs four bytes and has three.
    const Bytes cases[] = {
        {0x01, 0x02, 0x03},                                      // u32 with three bytes
        {0x05, 'a', 'b'},                                        // text shorter than its prefix
        {0xFF, 0x00},                                            // prefix cut inside
        {0xFF, 0xFF, 0xFF, 0xF0, 0xFF, 0xFF, 0xFF, 'a'},         // 4 GiB announced
        {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,               // 64-bit length
         0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F},
        {0xFF, 0xFE, 0xFF, 0x02, 'a', 0x00, 'b'},                // UTF-16 text one byte short
        {0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F},  // huge UTF-16 count
        {0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,   // UTF-16 count whose
         0xFF, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0x80},                 // byte count wraps to 0
    };
    int index = 0;
    for (const Bytes& b : cases) {
        CMemFile file(b);
        CArchive ar(&file, CArchive::load);
        // A value to recognise: a failed read must leave the caller's string as it was.
        CString s("old");
        try {
            // Only the first case is a number; the others are read as strings.
            if (index == 0) {
                DWORD d;
                ar >> d;
            } else {
                ar >> s;
            }
            ADD_FAILURE() << "case " << index << " read without error";
        } catch (const CArchive::EndOfFile& e) {
            // The memory file has no name here, so the message ends without one.
            EXPECT_EQ(std::string(e.what()), "Archive: attempt to read past the end of the file");
        }
        EXPECT_EQ(s, "old") << index;
        ++index;
    }
}

// Strings the buffer already holds are read without asking the file for its
// length, which costs two system calls on a disk file.
TEST(CArchiveTest, ShortStringsDoNotAskTheFileForItsLength) {
    class CountingFile : public CMemFile {
    public:
        using CMemFile::CMemFile;
        ULONGLONG GetLength() const override {
            ++asked;
            return CMemFile::GetLength();
        }
        // Mutable, because GetLength is const and still has to count its calls.
        mutable int asked = 0;
    };
    Bytes data;
    for (int i = 0; i < 3000; ++i) data.insert(data.end(), {0x04, 'a', 'b', 'c', 'd'});
    CountingFile file(data);
    CArchive ar(&file, CArchive::load);
    CString s;
    // Each string takes 5 bytes, and 4096 is not a multiple of 5: the first buffer holds 819 whole
    // strings and one byte of the next. So strings that straddle a refill are covered too.
    for (int i = 0; i < 3000; ++i) ar >> s;
    EXPECT_EQ(s, "abcd");
    // 15,000 bytes through a 4 KiB buffer: one look per refill at most.
    EXPECT_LE(file.asked, 4);
}

TEST(CArchiveTest, CloseAfterLoadingLeavesTheFileAtTheNextUnreadByte) {
    std::string dir = std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp";
    std::string tmpl = dir + "/archive-XXXXXX";
    // mkstemp writes the final name over the X characters, so it needs the string's own buffer.
    // Only the name is wanted; the descriptor is closed at once and CFile opens the file again.
    int fd = mkstemp(tmpl.data());
    ASSERT_GE(fd, 0) << tmpl;
    close(fd);
    {
        CFile out(tmpl.c_str(), CFile::modeCreate | CFile::modeWrite);
        CArchive ar(&out, CArchive::store);
        // "first" takes 1 + 5 bytes, the number 4 and "rest" 1 + 4, so 15 bytes in all.
        ar << CString("first") << static_cast<DWORD>(7) << CString("rest");
        ar.Close();
    }
    CFile in(tmpl.c_str(), CFile::modeRead);
    {
        CArchive ar(&in, CArchive::load);
        CString s;
        DWORD d;
        ar >> s >> d;
        // 10 of the 15 bytes are consumed; the 5 left are the stored "rest" with its prefix.
        EXPECT_EQ(ar.GetBytesRemaining(), 5u);
        ar.Close();
    }
    // The archive may have read ahead to the end of the file, so Close has to move the file back
    // to byte 10 for the next reader.
    EXPECT_EQ(in.GetPosition(), 10u);
    char rest[5];
    EXPECT_EQ(in.Read(rest, 5), 5u);
    // rest[0] is the length prefix, 4.
    EXPECT_EQ(std::string(rest + 1, 4), "rest");
    in.Close();
    unlink(tmpl.c_str());
}

TEST(CArchiveTest, WriteFailureRaisesWriteError) {
    // On Linux, writes to /dev/full fail as if the disk had no space left, while opening it works.
    CFile full("/dev/full", CFile::modeWrite);
    CArchive ar(&full, CArchive::store, 16);
    try {
        // Eight numbers make 32 bytes against a buffer of 16, so the error may come inside the
        // loop or from Close; both lie within the try.
        for (int i = 0; i < 8; ++i)
            ar << static_cast<DWORD>(i);
        ar.Close();
        ADD_FAILURE() << "no write error";
    } catch (const CArchive::WriteError& e) {
        std::string text = e.what();
        // rfind with position 0 tests only the start of the text, so the system's wording after it
        // is left open.
        EXPECT_EQ(text.rfind("Archive: unable to write \"/dev/full\"\nFile: unable to write \"/dev/full\". ", 0), 0u)
            << text;
    }
}

TEST(CFileTest, OpenFailuresCarryTheSystemText) {
    CFile f;
    // Open reports the failure by its return value, while the constructor below, which has none,
    // throws.
    EXPECT_FALSE(f.Open("/nonexistent/dir/file", CFile::modeRead));
    try {
        CFile g("/nonexistent/dir/file", CFile::modeRead);
        ADD_FAILURE();
    } catch (const CFile::Exception& e) {
        EXPECT_EQ(std::string(e.what()), "File: unable to open \"/nonexistent/dir/file\". No such file or directory");
    }
}

TEST(CMemFileTest, SeekReadWriteAndLength) {
    CMemFile f;
    f.Write("abcdef", 6);
    EXPECT_EQ(f.Seek(-2, CFile::end), 4u);
    char two[3] = {};
    // Three bytes are asked for and two remain. The array starts as zeros, so its third byte still
    // ends the text.
    EXPECT_EQ(f.Read(two, 3), 2u);
    EXPECT_EQ(std::string(two), "ef");
    f.Seek(1, CFile::begin);
    f.Write("XY", 2);
    f.SetLength(4);
    // Writing XY at 1 makes "aXYdef", and the new length of 4 cuts it to "aXYd".
    EXPECT_EQ(std::string(f.Data().begin(), f.Data().end()), "aXYd");
    EXPECT_THROW(f.Seek(-9, CFile::current), CFile::Exception);
}

// A view reads only its own bytes: reads stop at its end, as at a file's end,
// and seeks outside it fail where they stand, though the file goes on.
TEST(CFileTest, RangeEndsWhereItsBytesEnd) {
    testsupport::TempFolder folder("range");
    const std::string path = folder.Path() + "/file";
    // The 64 extra bytes lie behind the view, so a read that ignored the view's end would find
    // data there.
    const std::string content = "0123456789" + std::string(64, 'z');
    testsupport::WriteFile(path, content);
    CFileRange view;
    EXPECT_FALSE(view.OpenRange((folder.Path() + "/missing").c_str(), 0, 1));
    EXPECT_FALSE(view.Open(path.c_str(), CFile::modeRead));
    // The view covers bytes 4 to 9 of the file, "456789". Its own positions run from 0 to 6, and
    // "entry" is the name its errors show.
    ASSERT_TRUE(view.OpenRange(path.c_str(), 4, 6, "entry"));
    EXPECT_EQ(view.GetLength(), 6u);
    char bytes[16] = {};
    EXPECT_EQ(view.Read(bytes, sizeof bytes), 6u);
    EXPECT_EQ(std::string(bytes, 6), "456789");
    EXPECT_EQ(view.Read(bytes, 1), 0u);
    EXPECT_EQ(view.Seek(-2, CFile::current), 4u);
    EXPECT_EQ(view.Read(bytes, sizeof bytes), 2u);
    EXPECT_EQ(std::string(bytes, 2), "89");
    EXPECT_EQ(view.Seek(0, CFile::end), 6u);
    // Leaves the position at 1, from which the rows below with CFile::current are counted: 1 + 6 =
    // 7 and 1 - 2 = -1 both fall outside. Position 6, the end itself, is still allowed.
    EXPECT_EQ(view.Seek(1, CFile::begin), 1u);

    const std::pair<LONGLONG, UINT> outside[] = {
        {7, CFile::begin}, {-1, CFile::begin}, {1, CFile::end}, {-7, CFile::end}, {6, CFile::current}, {-2, CFile::current}};
    for (const auto& [offset, from] : outside) {
        try {
            view.Seek(offset, from);
            ADD_FAILURE() << offset << " from " << from;
        } catch (const CFile::Exception& e) {
            EXPECT_EQ(std::string(e.what()), "File: unable to seek in \"entry\". Invalid argument");
        }
        // A failed seek must not move the view, or the later rows would start from another place.
        EXPECT_EQ(view.GetPosition(), 1u) << offset << " from " << from;
    }
    EXPECT_THROW(view.Write("x", 1), CFile::Exception);
    EXPECT_THROW(view.SetLength(2), CFile::Exception);
    EXPECT_EQ(testsupport::ReadFile(path), content);

    // An archive over the view meets the view's end, named by its label.
    view.SeekToBegin();
    CArchive ar(&view, CArchive::load);
    DWORD word = 0;
    ar >> word;
    // The characters "4567" are the bytes 34 35 36 37, read with the lowest byte first.
    EXPECT_EQ(word, 0x37363534u);
    try {
        // Only "89" is left, two of the four bytes needed, though the file itself goes on.
        ar >> word;
        ADD_FAILURE() << "read past the view";
    } catch (const CArchive::EndOfFile& e) {
        EXPECT_EQ(std::string(e.what()), "Archive: attempt to read past the end of the file \"entry\"");
    }
    CString text;
    // The first archive is given up before the view is moved and handed to a second one, since
    // both work on the same file position.
    ar.Abort();
    // "9" is 0x39, a length of 57. The file has 64 more bytes after it, so the read would succeed
    // if the archive looked past the view.
    view.Seek(5, CFile::begin);  // "9", read as the length of a text the view cannot hold
    CArchive strings(&view, CArchive::load);
    EXPECT_THROW(strings >> text, CArchive::EndOfFile);
}

}  // namespace
