// The text form of the writers' small projects: values, escapes, the tree, and
// lines that do not fit.
#include <string>

#include "generator/tools/WritersInput.h"
#include "testsupport/TestSupport.h"
#include "generator/tests/writers_support.h"

using writers_test::Project;
using writers_test::Str;

// The indexes and the second link show that defaults come from the entry's place in the tree and
// from its link field.
TEST(WritersInput, ValuesAndEscapes) {
    auto p = Project(
        "# comment\n\n"
        "g 1944 1\ng 812 a\\\\b\\n\\x41\\q\ng 80 Arial , Verdana\ng 108\n"
        "context prefix pg_m2_\ncontext leftIcons 1\n"
        "item T\\|x | link=l | secondLink= | frame=f \n"
        "folder F | link=fl\n"
        "  item A | link=a\n"
        "item Z\n");
    EXPECT_EQ(p->settings.Int(1944), 1);
    EXPECT_EQ(Str(p->settings.Text(812)), "a\\b\nA\\q");
    ASSERT_EQ(p->settings.List(80).GetCount(), 2);
    EXPECT_EQ(Str(p->settings.List(80).GetHead()), "Arial");
    // A list statement without a value clears the list instead of adding an empty item.
    EXPECT_TRUE(p->settings.List(108).IsEmpty());
    EXPECT_EQ(Str(p->context.fileList.prefix), "pg_m2_");
    EXPECT_EQ(p->context.leftIcons, 1);

    bool isFolder = false;
    TreeDescription::ChildIterator children(*p->root);
    FileDescription* first = children.Next(isFolder);
    EXPECT_EQ(Str(first->text), "T|x");
    EXPECT_EQ(Str(first->link), "l");
    // An empty secondLink that is written out stays empty. The folder below gives none, so it
    // takes its link, fl.
    EXPECT_TRUE(first->secondLink.IsEmpty());
    // Field values are not trimmed, so the space at the line's end is kept.
    EXPECT_EQ(Str(first->frame), "f ");
    FileDescription* folder = children.Next(isFolder);
    ASSERT_TRUE(isFolder);
    EXPECT_EQ(Str(folder->secondLink), "fl");
    EXPECT_EQ(folder->index, 1);
    FileDescription* last = children.Next(isFolder);
    EXPECT_EQ(Str(last->text), "Z");
    // The index counts items and folders together from 0: T|x is 0, F is 1, Z is 2.
    EXPECT_EQ(last->index, 2);
    auto* f = static_cast<TreeDescription*>(folder);
    ASSERT_EQ(f->items.GetCount(), 1);
    EXPECT_EQ(f->items.GetHead().depth, 1);
    EXPECT_EQ(f->items.GetHead().parent, f);
}

TEST(WritersInput, LinesThatDoNotFit) {
    const char* const bad[] = {
        "g 3 1\n",                    // no such key
        "g 1944 one\n",               // not a number
        "g 2988\ng 1944\n",           // empty number
        "g 2824 x\n",                 // an item list
        "context colour red\n",
        "  item A\n",                 // no folder above
        "item A\n   item B\n",        // odd indent
        "item A | colour=red\n",
        "item A | link\n",
        " g 1944 1\n",
        "page x\n",
    };
    for (const char* text : bad) {
        WritersProject project;
        // Lines before the bad one have already changed the project, so each text starts with a
        // new one.
        EXPECT_THROW(WritersInput::Apply(project, text, ""), WritersInput::ParseError) << text;
    }
}
