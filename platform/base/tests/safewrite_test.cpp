/*
 * Checks whole-file and streaming writes on real files in a temporary folder, looking at content,
 * mode bits, links and errno. The list of names in the folder is compared as well, since a
 * temporary file left behind shows up only there. The last test drives both forms through the
 * fault seam, so that a failure at each step is seen to leave the old file in place.
 */
#include "platform/base/SafeWrite.h"
#include "platform/base/LastError.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "testsupport/SafeWriteFaults.h"
#include "testsupport/TestSupport.h"

namespace fs = std::filesystem;
using platform::SafeWriteFile;
using platform::SafeWriter;
using testsupport::FolderNames;
using testsupport::ReadFile;
using testsupport::TempFolder;
using testsupport::WriteFile;

namespace {

// Follows links, so for a link this is the mode of the file it names. The mask drops the file type
// bits and keeps set-id and sticky bits, so the result compares with a plain octal number.
unsigned ModeOf(const fs::path& path) {
    struct stat st;
    EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
    return st.st_mode & 07777;
}

// The umask belongs to the whole process, so it is put back at the end of the scope. Setting it is
// also the only way to read it, hence the swap in the initializer.
class ScopedUmask {
public:
    explicit ScopedUmask(mode_t mask) : old_(::umask(mask)) {}
    ~ScopedUmask() { ::umask(old_); }

private:
    mode_t old_;
};

TEST(SafeWrite, NewFileTakesTheUmaskReplacedFileKeepsItsMode) {
    TempFolder dir("safewrite");
    struct Case {
        mode_t umask;
        unsigned existing;  // 0: no file yet
        unsigned expected;
    };
    // A new file under 027 gets 0666 less the mask, 0640. The row 077 with 0755 shows that the
    // umask leaves a replaced file's mode alone: its temporary file starts as 0600, and the fchmod
    // in Commit, which ignores the umask, makes it 0755.
    const Case cases[] = {
        {022, 0, 0644}, {027, 0, 0640}, {077, 0, 0600},
        {022, 0600, 0600}, {022, 0640, 0640}, {077, 0755, 0755}, {022, 0664, 0664},
    };
    int i = 0;
    for (const Case& c : cases) {
        fs::path file = dir / ("f" + std::to_string(i++));
        if (c.existing) {
            WriteFile(file, "old");
            // Set with chmod, since the mode given when a file is created would be narrowed by the
            // umask of the test run.
            ASSERT_EQ(::chmod(file.c_str(), c.existing), 0);
        }
        ScopedUmask mask(c.umask);
        ASSERT_TRUE(SafeWriteFile(file.string(), "new")) << file;
        EXPECT_EQ(ReadFile(file), "new");
        EXPECT_EQ(ModeOf(file), c.expected) << "umask " << std::oct << c.umask << " existing " << c.existing;
    }
}

TEST(SafeWrite, WritesThroughSymlinksAndKeepsThem) {
    TempFolder dir("safewrite");
    fs::create_directory(dir / "real");
    WriteFile(dir / "real" / "data.ini", "old");
    ASSERT_EQ(::chmod((dir / "real" / "data.ini").c_str(), 0600), 0);
    // A relative link, reached through a second link in another folder.
    fs::create_symlink("real/data.ini", dir / "first");
    fs::create_directory(dir / "other");
    fs::create_symlink("../first", dir / "other" / "second");
    ASSERT_TRUE(SafeWriteFile((dir / "other" / "second").string(), "new"));
    EXPECT_TRUE(fs::is_symlink(dir / "first"));
    EXPECT_TRUE(fs::is_symlink(dir / "other" / "second"));
    EXPECT_EQ(ReadFile(dir / "real" / "data.ini"), "new");
    EXPECT_EQ(ModeOf(dir / "real" / "data.ini"), 0600u);
    // Each link is joined to the folder of the link itself and nothing is normalized:
    // "other/second" leads to "other/../first", and that to "other/../real/data.ini". The ".."
    // therefore stays in the expected path.
    EXPECT_EQ(platform::WriteTarget((dir / "other" / "second").string()),
              (dir / "other" / ".." / "real/data.ini").string());

    // A link to a file that does not exist yet creates that file.
    fs::create_symlink("real/made.ini", dir / "dangling");
    // The search for the target stops without error at a name that does not exist, and the writer
    // then treats that name as a new file.
    ASSERT_TRUE(SafeWriteFile((dir / "dangling").string(), "made"));
    EXPECT_TRUE(fs::is_symlink(dir / "dangling"));
    EXPECT_EQ(ReadFile(dir / "real" / "made.ini"), "made");

    // A loop of links is an error, not a replaced link.
    fs::create_symlink("loop-b", dir / "loop-a");
    fs::create_symlink("loop-a", dir / "loop-b");
    // The two links name each other, so the search uses up its 40 steps and gives ELOOP before any
    // temporary file is made.
    EXPECT_FALSE(SafeWriteFile((dir / "loop-a").string(), "x"));
    EXPECT_EQ(errno, ELOOP);
    EXPECT_TRUE(fs::is_symlink(dir / "loop-a"));
}

// The temporary name adds a dot at each end and six random characters, which leaves 247 of the 255
// bytes for the kept part. A 250-byte name is cut to 247 and just fits: 1 + 247 + 1 + 6 = 255.
TEST(SafeWrite, LongestNamesSaveAndLeaveNoTemporaryFile) {
    TempFolder dir("safewrite");
    // 250 bytes, and 255 with a multi-byte character at the cut.
    std::string longName(250, 'n');
    // The first é takes bytes 246 and 247, so a cut at 247 would split it; the kept part backs up
    // to 246 bytes.
    std::string longest = std::string(246, 'x') + "\xc3\xa9\xc3\xa9" + "abcde";
    ASSERT_EQ(longest.size(), 255u);
    for (const std::string& name : {longName, longest}) {
        fs::path file = dir / name;
        ASSERT_TRUE(SafeWriteFile(file.string(), "first")) << name.size();
        // The second write finds the file there and so takes the replacing path with the same long
        // name.
        ASSERT_TRUE(SafeWriteFile(file.string(), "second")) << name.size();
        EXPECT_EQ(ReadFile(file), "second");
    }
    EXPECT_EQ(FolderNames(dir.Path()), (std::vector<std::string>{longName, longest}));
}

TEST(SafeWrite, RefusesFilesWithoutWriteBitsFoldersAndDevices) {
    TempFolder dir("safewrite");
    fs::path file = dir / "locked.lzp";
    WriteFile(file, "old");
    ASSERT_EQ(::chmod(file.c_str(), 0444), 0);
    // Holds when the tests run as root too, because the writer then looks at the mode bits: 0444
    // has none of 0222.
    EXPECT_FALSE(SafeWriteFile(file.string(), "new"));
    EXPECT_EQ(errno, EACCES);
    EXPECT_EQ(platform::GetLastError(), EACCES);
    EXPECT_EQ(ReadFile(file), "old");
    EXPECT_EQ(ModeOf(file), 0444u);

    fs::create_directory(dir / "folder");
    EXPECT_FALSE(SafeWriteFile((dir / "folder").string(), "new"));
    EXPECT_EQ(errno, EISDIR);
    if (fs::exists("/dev/null")) {
        EXPECT_FALSE(SafeWriteFile("/dev/null", "new"));
        EXPECT_EQ(errno, EINVAL);
        EXPECT_TRUE(fs::is_character_file("/dev/null"));
    }
    // The missing file alone would be fine, as it counts as new; ENOENT comes from creating the
    // temporary file in a folder that is not there.
    EXPECT_FALSE(SafeWriteFile((dir / "missing" / "file").string(), "new"));
    EXPECT_EQ(errno, ENOENT);
    EXPECT_EQ(FolderNames(dir.Path()), (std::vector<std::string>{"folder", "locked.lzp"}));
}

TEST(SafeWrite, StreamingWriterCommitsOnceAndDiscardsOtherwise) {
    TempFolder dir("safewrite");
    fs::path file = dir / "big.js";
    WriteFile(file, "old");
    std::string expected;
    {
        SafeWriter writer(file.string());
        ASSERT_TRUE(writer.Ok());
        // Small pieces, then one bigger than the buffer.
        for (int i = 0; i < 20000; ++i) {
            // The lines come to 208890 bytes, so the buffer is written out three times on the way
            // and about 12000 bytes are still in it afterwards.
            std::string line = "line " + std::to_string(i) + "\n";
            expected += line;
            ASSERT_TRUE(writer.Append(line));
        }
        std::string block(200000, 'b');
        expected += block;
        // Since the buffer is not empty, the block joins it instead of going straight to the file;
        // written directly, it would land ahead of the last lines.
        ASSERT_TRUE(writer.Append(block));
        EXPECT_EQ(ReadFile(file), "old") << "replaced before Commit";
        ASSERT_TRUE(writer.Commit());
    }
    EXPECT_EQ(ReadFile(file), expected);
    {
        SafeWriter writer(file.string());
        // Small enough to stay in the buffer. The writer ends without Commit, and its destructor
        // removes the temporary file.
        writer.Append(std::string("abandoned"));
    }
    EXPECT_EQ(ReadFile(file), expected);
    EXPECT_EQ(FolderNames(dir.Path()), (std::vector<std::string>{"big.js"}));
}

TEST(SafeWrite, FailureAtEveryStepLeavesTheOldFile) {
    TempFolder dir("safewrite");
    fs::path file = dir / "page.htm";
    WriteFile(file, "old");
    ASSERT_EQ(::chmod(file.c_str(), 0640), 0);
    // 196625 bytes. The whole form hands them over in one direct write; the streaming form writes
    // at 66000 and 132000 bytes, and Commit writes the remaining 64625 before the flush and the
    // rename.
    const std::string big(3 * 65536 + 17, 'z');  // several writes in the streaming form
    struct Form {
        const char* name;
        // A plain function pointer is enough because the lambdas below capture nothing.
        bool (*write)(const std::string& path, const std::string& content);
    };
    const Form forms[] = {
        {"whole", [](const std::string& path, const std::string& content) { return SafeWriteFile(path, content); }},
        {"streaming",
         [](const std::string& path, const std::string& content) {
             SafeWriter writer(path);
             for (size_t at = 0; at < content.size(); at += 1000)
                 if (!writer.Append(content.substr(at, 1000))) return false;
             return writer.Commit();
         }},
    };
    for (const Form& form : forms) {
        SCOPED_TRACE(form.name);
        // The second callback gets the number of the failed step and runs while the old file must
        // still be there. The checks after the sweep expect the new content, so its last run has
        // to go through.
        auto sweep = testsupport::SweepSafeWriteFaults(
            [&] { return form.write(file.string(), big); },
            [&](int n) {
                EXPECT_EQ(errno, EIO) << "step " << n;
                EXPECT_EQ(ReadFile(file), "old") << "step " << n;
                EXPECT_EQ(FolderNames(dir.Path()), (std::vector<std::string>{"page.htm"})) << "step " << n;
            });
        testsupport::ExpectEveryStepFailed(sweep);
        EXPECT_EQ(ReadFile(file), big);
        EXPECT_EQ(ModeOf(file), 0640u);
        // The next form's checks compare with "old", so the content has to be put back.
        WriteFile(file, "old");
    }
}

}  // namespace
