/*
 * Runs the scheme mapper on real folders: one holds the scheme files and their bitmap-path files,
 * the other the images these list. Tests write files by hand, load them as a Scheme, and save or
 * remove them again, then look at the bytes, times and names left on disk. Loading follows a chain
 * from scheme file to bitmap-path file to images, and an error at any link is reported as two
 * lines, the outer one naming the scheme and the inner one the cause. Each Folders object has its
 * own temporary root, so tests do not see each other's files.
 */
#include <gtest/gtest.h>

#include <utime.h>

#include <algorithm>
#include <vector>

#include "skins/SchemeDiskMapper.h"
#include "skins/tests/records_fixture.h"
#include "testsupport/SafeWriteFaults.h"

namespace {

using namespace recordsfixture;
namespace fs = std::filesystem;

// The order of the members matters: the paths are built from root and the mapper from the paths.
// The mapper's constructor creates both folders, so files can be written as soon as this object
// exists.
struct Folders {
    testsupport::TempFolder root{"skrec"};
    std::string schemes = (root / "schemes").string();
    std::string graphics = (root / "graphics").string();
    SchemeDiskMapper mapper{schemes, graphics};
};

// A bitmap scheme "blue_sky.qbs" whose bitmap-path file lists a.gif twice and b.png.
void WriteBitmapScheme(const Folders& f) {
    // The fields are kind, style, orientation and the name of the bitmap-path file without its
    // extension: style 1 with "sky" leads to sky.qbb.
    WriteQbs(fs::path(f.schemes) / "blue_sky.qbs", {0, 1, 1, "sky"});
    Write(fs::path(f.schemes) / "sky.qbb", "[BitmapPaths]\nTop=a.gif\nBack=b.png\nOver=a.gif\n");
    // The length 5 keeps the zero byte and the "a" after it, so a load that treats the data as
    // text would show up.
    Write(fs::path(f.graphics) / "a.gif", std::string("GIF\0a", 5));
    Write(fs::path(f.graphics) / "b.png", "PNGb");
}

TEST(SchemeDiskMapperTest, CleanupName) {
    // Runs of spaces shrink to one, but each underscore becomes a space of its own, so "blue__sky"
    // keeps two. The first letter of every word is raised and the others are left alone. Spaces
    // made from underscores at either end are not trimmed.
    const std::pair<const char*, const char*> cases[] = {
        {"", ""},
        {"blue", "Blue"},
        {"blue_sky", "Blue Sky"},
        {"blue  sky", "Blue Sky"},
        {"blue__sky", "Blue  Sky"},
        {"_blue", " Blue"},
        {"blue_", "Blue "},
        {"myBlue menu", "MyBlue Menu"},
        {"2_x", "2 X"},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(SchemeDiskMapper::CleanupName(text), expected) << '"' << text << '"';
}

TEST(SchemeDiskMapperTest, ConstructorCreatesFoldersOneLevel) {
    testsupport::TempFolder root{"skrec"};
    SchemeDiskMapper mapper((root / "s").string(), (root / "g").string());
    EXPECT_TRUE(fs::is_directory(root / "s"));
    EXPECT_TRUE(fs::is_directory(root / "g"));
    try {
        // The parent folder "no" does not exist, and the mapper creates just the last level of a
        // path, so the constructor throws.
        SchemeDiskMapper((root / "no/s").string(), "");
        FAIL() << "no exception";
    } catch (const SchemeDiskMapper::Exception& e) {
        EXPECT_EQ(std::string(e.Message()), "SchemeDiskMapper: initialization failed");
        // The underlying error stays attached to the exception as its cause.
        EXPECT_NE(e.GetCause(), nullptr);
    }
}

TEST(SchemeDiskMapperTest, WalkSkipsUnsupportedEntries) {
    Folders f;
    const fs::path s(f.schemes);
    WriteQbs(s / "good.qbs", {});
    // Each entry from here on has its own reason to be skipped: an extension in capitals, only
    // three bytes, a different leading number, a directory, and a wrong extension.
    WriteQbs(s / "upper.QBS", {});
    Write(s / "short.qbs", std::string("\x02\0\0", 3));
    Write(s / "one.qbs", std::string("\x01\0\0\0\0\0\0\0", 8));
    fs::create_directory(s / "folder.qbs");
    Write(s / "notes.txt", std::string("\x02\0\0\0", 4));

    std::vector<std::string> walked;
    // Rewind starts the walk, Next moves to the next supported file, and LoadCurrent reads the one
    // it stopped at.
    f.mapper.Rewind();
    while (f.mapper.Next())
        walked.push_back(f.mapper.LoadCurrent().qbs.name);
    EXPECT_EQ(walked, std::vector<std::string>{"good.qbs"});
    // Asking again after the end still gives false and does not start over.
    EXPECT_FALSE(f.mapper.Next());

    // Files that the walk passes over in silence are errors when asked for by name.
    for (const char* name : {"upper.QBS", "short.qbs", "one.qbs"}) {
        try {
            f.mapper.Load(name);
            ADD_FAILURE() << name;
        } catch (const SchemeDiskMapper::Exception& e) {
            const std::string path = f.schemes + "/" + name;
            EXPECT_EQ(std::string(e.what()), "SchemeDiskMapper: unable to load scheme \"" + path +
                                                 "\"\nSchemeDiskMapper: unable to load scheme \"" + path +
                                                 "\", file is not supported");
        }
    }
}

TEST(SchemeDiskMapperTest, WalkOfSeveralSchemesAndRewind) {
    Folders f;
    for (const char* name : {"a.qbs", "b.qbs", "c.qbs"})
        WriteQbs(fs::path(f.schemes) / name, {});
    // The second round gives the full list only if Rewind really starts again from the beginning.
    for (int round = 0; round < 2; ++round) {
        f.mapper.Rewind();
        std::vector<std::string> names;
        while (f.mapper.Next())
            names.push_back(f.mapper.LoadCurrent().name);
        // A directory is read in no fixed order, so the names are sorted before they are compared.
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, (std::vector<std::string>{"A", "B", "C"}));
    }
}

TEST(SchemeDiskMapperTest, LoadReadsFactsOfTheSchemeFile) {
    struct Case { int kind, orientation, type, expectedOrientation; };
    // Stored kinds 0 and 1 load as types 1 and 2, and orientations likewise; a value outside the
    // known ones, such as 5 or 7, loads as 0 and is not an error.
    const Case cases[] = {{0, 0, 1, 1}, {1, 1, 2, 2}, {5, 7, 0, 0}};
    Folders f;
    for (const Case& c : cases) {
        WriteQbs(fs::path(f.schemes) / "my_menu.qbs", {c.kind, 0, c.orientation, ""});
        const Scheme scheme = f.mapper.Load("my_menu.qbs");
        EXPECT_EQ(scheme.name, "My Menu");
        EXPECT_EQ(scheme.type, c.type) << c.kind;
        EXPECT_EQ(scheme.orientation, c.expectedOrientation) << c.orientation;
        // Style 0 is a simple scheme: it has no bitmap-path file, hence the empty qbb and images
        // below.
        EXPECT_EQ(scheme.style, 0);
        EXPECT_EQ(scheme.qbs.kind, SchemeComponent::SchemeFile);
        EXPECT_EQ(scheme.qbs.data, testsupport::ReadFile(fs::path(f.schemes) / "my_menu.qbs"));
        EXPECT_TRUE(scheme.qbb.name.empty());
        EXPECT_TRUE(scheme.images.empty());
    }
}

TEST(SchemeDiskMapperTest, LoadBitmapSchemeKeepsOneImagePerName) {
    Folders f;
    WriteBitmapScheme(f);
    const Scheme scheme = f.mapper.Load("blue_sky.qbs");
    EXPECT_EQ(scheme.name, "Blue Sky");
    EXPECT_EQ(scheme.style, 1);
    EXPECT_EQ(scheme.qbb.name, "sky.qbb");
    EXPECT_EQ(scheme.qbb.kind, SchemeComponent::BitmapPathFile);
    // Three entries name two files; images is a set, so a.gif, listed twice, is kept once.
    ASSERT_EQ(scheme.images.size(), 2u);
    // The set sorts a.gif before b.png, so its first element is known.
    const SchemeComponent& a = *scheme.images.begin();
    EXPECT_EQ(a.name, "a.gif");
    EXPECT_EQ(a.data, std::string("GIF\0a", 5));
    EXPECT_EQ(a.kind, SchemeComponent::ImageFile);
    EXPECT_EQ(a.timestamp, MTime(fs::path(f.graphics) / "a.gif"));
}

TEST(SchemeDiskMapperTest, LoadErrorsReadAsTwoLines) {
    struct Case {
        const char* what;
        const char* file;
        // A plain function pointer, so the lambdas in the table cannot capture and get their
        // folders as an argument.
        void (*prepare)(const Folders&);
        std::string detail;  // the second line, after the class word; "@" is the schemes folder, "#" graphics
    };
    const Case cases[] = {
        {"missing", "none.qbs", [](const Folders&) {}, "unable to load scheme \"@/none.qbs\", file does not exist"},
        {"folder in name", "../x.qbs", [](const Folders&) {},
         "unable to load scheme \"@/../x.qbs\", invalid file name"},
        {"unknown style", "odd.qbs",
         [](const Folders& f) { WriteQbs(fs::path(f.schemes) / "odd.qbs", {0, 3, 0, ""}); },
         "unknown scheme style in \"@/odd.qbs\", neither simple nor bitmap"},
        {"missing bitmap-path file", "blue_sky.qbs",
         [](const Folders& f) { WriteBitmapScheme(f); fs::remove(fs::path(f.schemes) / "sky.qbb"); },
         "unable to load scheme component \"@/sky.qbb\", file does not exist"},
        {"missing image", "blue_sky.qbs",
         [](const Folders& f) { WriteBitmapScheme(f); fs::remove(fs::path(f.graphics) / "b.png"); },
         "unable to load scheme component \"#/b.png\", file does not exist"},
        {"unknown image type", "blue_sky.qbs",
         [](const Folders& f) {
             WriteBitmapScheme(f);
             // No a.bmp is written, yet the error speaks of the type: the extension is checked
             // before the file is looked for.
             Write(fs::path(f.schemes) / "sky.qbb", "[BitmapPaths]\nTop=a.bmp\n");
         },
         "unable to load scheme component \"a.bmp\", unknown component type: .bmp"},
        {"image outside the folder", "blue_sky.qbs",
         [](const Folders& f) {
             WriteBitmapScheme(f);
             Write(fs::path(f.schemes) / "sky.qbb", "[BitmapPaths]\nTop=../schemes/x.gif\n");
             // The target really exists, so only the check of the name can turn it down, not a
             // missing file.
             Write(fs::path(f.schemes) / "x.gif", "GIF");
         },
         "unable to load scheme component \"../schemes/x.gif\", invalid file name"},
        {"image in a sub-folder, backslash", "blue_sky.qbs",
         [](const Folders& f) {
             WriteBitmapScheme(f);
             // A backslash counts as a folder separator too, even on systems where it may be part
             // of a file name.
             Write(fs::path(f.schemes) / "sky.qbb", "[BitmapPaths]\nTop=img\\a.gif\n");
         },
         "unable to load scheme component \"img\\a.gif\", invalid file name"},
    };
    for (const Case& c : cases) {
        Folders f;
        c.prepare(f);
        auto expand = [&f](std::string text) {
            // Puts the real folder in place of each mark. The search restarts at the front after
            // every replacement, so the folder paths themselves must not contain '@' or '#'.
            for (auto [mark, folder] : {std::pair{'@', &f.schemes}, std::pair{'#', &f.graphics}})
                for (auto at = text.find(mark); at != std::string::npos; at = text.find(mark))
                    text.replace(at, 1, *folder);
            return text;
        };
        try {
            f.mapper.Load(c.file);
            ADD_FAILURE() << c.what;
        } catch (const SchemeDiskMapper::Exception& e) {
            // The first line names the requested scheme file under the schemes folder, even when
            // the cause lies in another file.
            EXPECT_EQ(std::string(e.what()), "SchemeDiskMapper: unable to load scheme \"" + f.schemes + "/" +
                                                 c.file + "\"\nSchemeDiskMapper: " + expand(c.detail))
                << c.what;
        }
    }
}

TEST(SchemeDiskMapperTest, SaveAndLoadRoundTrip) {
    Folders from;
    WriteBitmapScheme(from);
    const Scheme scheme = from.mapper.Load("blue_sky.qbs");
    Folders to;
    // Without leave to overwrite, files that do not exist yet are still written.
    to.mapper.Save(scheme, false);
    const Scheme back = to.mapper.Load("blue_sky.qbs");
    EXPECT_EQ(back, scheme);
    // Times are compared image by image; find uses the set's own ordering to pair each loaded
    // image with its source.
    for (const SchemeComponent& image : back.images)
        EXPECT_EQ(image.timestamp, scheme.images.find(image)->timestamp) << image.name;
}

TEST(SchemeDiskMapperTest, SaveOverwritesOnlyWhenAsked) {
    Folders f;
    WriteBitmapScheme(f);
    Scheme scheme = f.mapper.Load("blue_sky.qbs");
    const fs::path image = fs::path(f.graphics) / "a.gif";
    // Gives the file a fixed old time, so an untouched file can be told from one written again
    // with the same bytes.
    struct utimbuf old {1000000, 1000000};
    ::utime(image.c_str(), &old);
    // Elements of a set cannot be changed in place, so the image is copied, altered, erased and
    // inserted again.
    SchemeComponent changed = *scheme.images.begin();
    changed.data = "new data";
    changed.timestamp = 2000000;
    scheme.images.erase(scheme.images.begin());
    scheme.images.insert(changed);

    f.mapper.Save(scheme, false);
    // The existing file keeps both its bytes and its time, and Save does not throw.
    EXPECT_EQ(testsupport::ReadFile(image), std::string("GIF\0a", 5));
    EXPECT_EQ(MTime(image), 1000000);
    f.mapper.Save(scheme, true);
    EXPECT_EQ(testsupport::ReadFile(image), "new data");
    // The written file takes the time stored in the component, not the time of the save.
    EXPECT_EQ(MTime(image), 2000000);
}

TEST(SchemeDiskMapperTest, SaveThatFailsAtAnyStepKeepsEveryOldFile) {
    // A generation writes the skin's files over those of an earlier one while
    // others may read them: each file is the old one or the new one, whole.
    Folders from;
    WriteBitmapScheme(from);
    const Scheme scheme = from.mapper.Load("blue_sky.qbs");
    Folders f;
    const std::vector<fs::path> files = {fs::path(f.schemes) / "blue_sky.qbs", fs::path(f.schemes) / "sky.qbb",
                                         fs::path(f.graphics) / "a.gif", fs::path(f.graphics) / "b.png"};
    std::vector<std::string> saved;  // each file's bytes as the scheme has them
    for (const fs::path& file : files) {
        // Takes the path below one root and applies it to the other, so graphics/a.gif in f is
        // matched with graphics/a.gif in from.
        saved.push_back(testsupport::ReadFile(fs::path(from.root.Path()) / fs::relative(file, f.root.Path())));
        Write(file, "old");
    }
    // The first callback turns a failed save into false, and the second inspects the folders after
    // step n. An exception of another type is not caught here, since Save must report its failures
    // as its own class.
    auto sweep = testsupport::SweepSafeWriteFaults(
        [&] {
            try {
                f.mapper.Save(scheme, true);
                return true;
            } catch (const SchemeDiskMapper::Exception&) {
                return false;
            }
        },
        [&](int n) {
            for (size_t i = 0; i < files.size(); ++i) {
                const std::string bytes = testsupport::ReadFile(files[i]);
                // Some files may already be new while others are old; what must not occur is a
                // partly written file.
                EXPECT_TRUE(bytes == "old" || bytes == saved[i]) << files[i] << " step " << n;
            }
            // The exact listing also rules out temporary files left behind by a failed save.
            EXPECT_EQ(testsupport::FolderNames(f.schemes), (std::vector<std::string>{"blue_sky.qbs", "sky.qbb"}))
                << "step " << n;
            EXPECT_EQ(testsupport::FolderNames(f.graphics), (std::vector<std::string>{"a.gif", "b.png"}))
                << "step " << n;
        });
    testsupport::ExpectEveryStepFailed(sweep);
    // By the end of the sweep a save has gone through completely, so the folder loads as the new
    // scheme.
    EXPECT_EQ(f.mapper.Load("blue_sky.qbs"), scheme);
}

TEST(SchemeDiskMapperTest, SaveErrors) {
    Folders f;
    Scheme empty;
    // Only the name is set, with no data, so the scheme is turned down as invalid. The first line
    // quotes the bare name, not a path as in Load.
    empty.qbs.name = "x.qbs";
    try {
        f.mapper.Save(empty, true);
        ADD_FAILURE();
    } catch (const SchemeDiskMapper::Exception& e) {
        EXPECT_STREQ(e.what(), "SchemeDiskMapper: unable to save scheme \"x.qbs\"\nSchemeDiskMapper: invalid scheme");
    }
    Scheme outside;
    outside.qbs = {"y.qbs", "data", SchemeComponent::SchemeFile, 0};
    // Taken from the graphics folder, this name would land in root, which is where the check below
    // looks for it.
    outside.images.insert({"../escaped.gif", "GIF", SchemeComponent::ImageFile, 0});
    EXPECT_THROW(f.mapper.Save(outside, true), SchemeDiskMapper::Exception);
    EXPECT_FALSE(fs::exists(f.root / "escaped.gif"));
}

TEST(SchemeDiskMapperTest, RemoveDeletesTheSchemesFilesOnly) {
    Folders f;
    WriteBitmapScheme(f);
    // An image that the scheme does not list; sharing the folder must not get it deleted.
    Write(fs::path(f.graphics) / "other.gif", "keep");
    f.mapper.Remove("blue_sky.qbs");
    for (const fs::path& gone : {fs::path(f.schemes) / "blue_sky.qbs", fs::path(f.schemes) / "sky.qbb",
                                 fs::path(f.graphics) / "a.gif", fs::path(f.graphics) / "b.png"})
        EXPECT_FALSE(fs::exists(gone)) << gone;
    EXPECT_TRUE(fs::exists(fs::path(f.graphics) / "other.gif"));

    // A scheme that does not load is left as it is.
    WriteBitmapScheme(f);
    // Remove learns from loading which files belong to the scheme. With b.png gone the load fails,
    // so nothing is deleted, not even a.gif, and no exception comes out.
    fs::remove(fs::path(f.graphics) / "b.png");
    EXPECT_NO_THROW(f.mapper.Remove("blue_sky.qbs"));
    EXPECT_TRUE(fs::exists(fs::path(f.schemes) / "blue_sky.qbs"));
    EXPECT_TRUE(fs::exists(fs::path(f.graphics) / "a.gif"));
    // A scheme that does not exist is passed over just as quietly.
    EXPECT_NO_THROW(f.mapper.Remove("none.qbs"));
}

}  // namespace
