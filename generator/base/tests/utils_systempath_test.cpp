/*
 * Creates a file whose folder and name hold non-ASCII letters, then finds it and reads it back, to
 * check how paths are converted on the way to the disk and from it.
 */
#include "generator/base/Utils.h"
#include "platform/base/CodePage.h"

#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// Names are code-page bytes inside the program and UTF-8 on disk.
TEST(GeneratorUtilsSystemPathTest, NonAsciiNamesCrossTheBoundaryInBothDirections) {
    // The code page gives the bytes FC and E9 their meaning, so it is set before a path is used.
    platform::SetAnsiCodePage(1252);
    testsupport::TempFolder folder("lintaro-syspath");
    CString file = JoinPath(CString(folder.Path().c_str()), CString("men\xFC\\caf\xE9.txt"));
    ASSERT_TRUE(CreateFolderPath(GetFolderPart(file)));
    ASSERT_TRUE(WriteTextFile("x\n", file.GetString()));
    EXPECT_TRUE(std::filesystem::exists(folder / "men\xC3\xBC" / "caf\xC3\xA9.txt"));

    StrList found;
    FindFiles(CString(folder.Path().c_str()), CString("*.TXT"), found, true);
    ASSERT_EQ(found.GetCount(), 1);
    // The found path is in code-page bytes again, with "/" where the name was given with a
    // backslash.
    EXPECT_EQ(std::string(found.GetHead().GetString()), folder.Path() + "/men\xFC/caf\xE9.txt");
    CString text;
    ASSERT_TRUE(ReadTextFile(found.GetHead(), text));
    EXPECT_EQ(std::string(text.GetString()), "x\n");
}

}  // namespace
