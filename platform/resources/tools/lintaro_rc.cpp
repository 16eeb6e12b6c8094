// Builds the resource section of a program or library (see ResourceSection.h):
//   lintaro_rc OUTPUT [--language N] [--file-version V --product-version V]
//              [--file-type app|dll] [--string KEY VALUE]...
//              [--resource TYPE NAME LANGUAGE FILE]...
//              [--icon NAME LANGUAGE FILE.ico] [--cursor NAME LANGUAGE FILE.cur]
//              [--bitmap NAME LANGUAGE FILE.bmp]...
// A version block (type 16, name 1, in --language, default 0x0409) is written
// when --file-version is given; its one string table and translation use that
// language and code page 1200. Texts are UTF-8. TYPE and NAME are numbers when
// all digits, else names.
#include "platform/base/CodePage.h"
#include "platform/resources/IconFile.h"
#include "platform/resources/ResourceSection.h"
#include "platform/resources/VersionBlockWriter.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using platform::ResourceId;

// Being a std::runtime_error, a Failure from ReadFile or Id is also taken by the catch blocks
// around icons, cursors and bitmaps, which throw it again with the file's path in front.
struct Failure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Base 0 accepts decimal, 0x for hexadecimal and a leading 0 for octal, so a language can be given
// as 0x0409 or 1033. The whole text must be used up: "12x" fails because end stops at the x.
unsigned long Number(const std::string& text, unsigned long max, const char* what) {
    char* end = nullptr;
    errno = 0;
    // A leading minus is refused because strtoul would turn it into a large positive value. For
    // such text, and for empty text, end stays null, so the next test must check both before it
    // reads *end.
    unsigned long v = text.empty() || text[0] == '-' ? 0 : std::strtoul(text.c_str(), &end, 0);
    if (text.empty() || text[0] == '-' || *end != '\0' || errno != 0 || v > max)
        throw Failure(std::string("invalid ") + what + " \"" + text + "\"");
    return v;
}

// "23" becomes the number 23, while "0x17" holds an x and becomes a name. Digits above 65535 are
// an error and do not turn into a name.
ResourceId Id(const std::string& text, const char* what) {
    if (text.empty()) throw Failure(std::string("empty resource ") + what);
    if (text.find_first_not_of("0123456789") == std::string::npos)
        return ResourceId(static_cast<uint16_t>(Number(text, 0xFFFF, what)));
    return ResourceId(text);
}

// "a", "a.b", "a.b.c" or "a.b.c.d", each part 0 to 65535; missing parts are 0.
void Version(const std::string& text, uint16_t parts[4]) {
    std::vector<std::string> items;
    std::stringstream in(text);
    // getline gives no item after a final dot: "1.2." yields just "1" and "2", which is why the
    // last character is tested separately.
    for (std::string item; std::getline(in, item, '.');) items.push_back(item);
    // Only empty text leaves items empty, and that test comes first, so back() is never called on
    // an empty string.
    if (items.empty() || items.size() > 4 || text.back() == '.')
        throw Failure("invalid version \"" + text + "\"");
    for (size_t i = 0; i < 4; ++i) {
        // Catches the empty item in "1..2", and forms such as "0x1" that Number would accept.
        if (i < items.size() && (items[i].empty() || items[i].find_first_not_of("0123456789") != std::string::npos))
            throw Failure("invalid version \"" + text + "\"");
        // "2.1" fills the parts with 2, 1, 0, 0.
        parts[i] = i < items.size() ? static_cast<uint16_t>(Number(items[i], 0xFFFF, "version part")) : 0;
    }
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw Failure("cannot read \"" + path + "\"");
    std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) throw Failure("cannot read \"" + path + "\"");
    return data;
}

// 65001 is the code page number of UTF-8.
std::u16string Utf16(const std::string& utf8) { return platform::AnsiToUtf16(utf8, 65001); }

// Reads the options from left to right, adding resources as they come and keeping the version data
// aside. The version block is built after the loop, then duplicates are refused and the section is
// encoded. The output is opened last, so a bad option or input leaves an existing file as it was.
int Run(const std::vector<std::string>& args) {
    if (args.empty()) throw Failure("usage: lintaro_rc OUTPUT [options]");
    const std::string output = args[0];
    uint16_t language = 0x0409;
    // versionWanted is also set by --file-type and --string, so giving those without both versions
    // ends in an error instead of being ignored.
    bool fileVersion = false, productVersion = false, versionWanted = false;
    platform::VersionResource version;
    platform::StringTable table;
    std::vector<platform::Resource> resources;
    uint16_t nextImage = 1;  // icon and cursor images are numbered in the order given

    for (size_t i = 1; i < args.size(); ++i) {
        const std::string& option = args[i];
        // Returns the k-th argument after the option. Each branch moves i past its values only
        // once it has read them: --string at index 3 reads 4 and 5, sets i to 5, and the loop goes
        // on at 6.
        auto value = [&](size_t k) -> const std::string& {
            if (i + k >= args.size()) throw Failure("missing value after " + option);
            return args[i + k];
        };
        if (option == "--language") {
            // Used only after the loop, so this option may stand anywhere and the last one counts.
            // The other resources carry a language of their own.
            language = static_cast<uint16_t>(Number(value(1), 0xFFFF, "language"));
            i += 1;
        } else if (option == "--file-version") {
            Version(value(1), version.fixed.fileVersion);
            fileVersion = versionWanted = true;
            i += 1;
        } else if (option == "--product-version") {
            Version(value(1), version.fixed.productVersion);
            productVersion = versionWanted = true;
            i += 1;
        } else if (option == "--file-type") {
            const std::string& type = value(1);
            if (type != "app" && type != "dll") throw Failure("invalid file type \"" + type + "\"");
            version.fixed.fileType = type == "app" ? platform::kFileTypeApp : platform::kFileTypeDll;
            versionWanted = true;
            i += 1;
        } else if (option == "--string") {
            if (value(1).empty()) throw Failure("empty string key");
            table.strings.emplace_back(Utf16(value(1)), Utf16(value(2)));
            versionWanted = true;
            i += 2;
        } else if (option == "--resource") {
            // Braces evaluate their items from left to right, so a bad type, name or language is
            // reported before the file is read.
            platform::Resource r{Id(value(1), "type"), Id(value(2), "name"),
                                 static_cast<uint16_t>(Number(value(3), 0xFFFF, "language")),
                                 ReadFile(value(4))};
            resources.push_back(std::move(r));
            i += 4;
        } else if (option == "--icon" || option == "--cursor") {
            // Read outside the try block, so a bad language is reported without the file's path.
            const uint16_t lang = static_cast<uint16_t>(Number(value(2), 0xFFFF, "language"));
            try {
                platform::AddIconFile(ReadFile(value(3)), option == "--cursor", Id(value(1), "name"), lang,
                                      nextImage, resources);
            } catch (const std::runtime_error& e) {
                // If the path itself is missing, value(3) throws again here, and its "missing
                // value" message goes to main instead.
                throw Failure(value(3) + ": " + e.what());
            }
            i += 3;
        } else if (option == "--bitmap") {
            const uint16_t lang = static_cast<uint16_t>(Number(value(2), 0xFFFF, "language"));
            try {
                // One bitmap file makes one resource and takes no number from nextImage.
                resources.push_back({ResourceId(platform::kResourceTypeBitmap), Id(value(1), "name"), lang,
                                     platform::BitmapFromFile(ReadFile(value(3)))});
            } catch (const std::runtime_error& e) {
                throw Failure(value(3) + ": " + e.what());
            }
            i += 3;
        } else {
            throw Failure("unknown option \"" + option + "\"");
        }
    }

    if (versionWanted) {
        if (!fileVersion || !productVersion)
            throw Failure("a version block needs --file-version and --product-version");
        // Room for eight hexadecimal digits and the terminator: language 0x0409 with code page
        // 1200 gives "040904B0".
        char key[9];
        std::snprintf(key, sizeof key, "%04X%04X", language, 1200);
        table.key = Utf16(key);
        version.tables.push_back(table);
        // The translation must name the same language and code page as the table's key, since
        // readers use it to find the table.
        version.translations.emplace_back(language, 1200);
        resources.push_back({ResourceId(platform::kResourceTypeVersion), ResourceId(1), language,
                             platform::BuildVersionBlock(version)});
    }
    // Runs after the version block is added, so a --resource with type 16, name 1 and the same
    // language clashes with it. The same type and name in two languages is allowed.
    for (size_t a = 0; a < resources.size(); ++a)
        for (size_t b = a + 1; b < resources.size(); ++b)
            if (resources[a].type == resources[b].type && resources[a].name == resources[b].name &&
                resources[a].language == resources[b].language)
                throw Failure("resource given twice");

    std::string section = platform::EncodeResourceSection(resources);
    std::ofstream out(output, std::ios::binary | std::ios::trunc);
    out.write(section.data(), static_cast<std::streamsize>(section.size()));
    // Closing flushes the buffer, so a late write error is seen by the test below, as is a failure
    // to open.
    out.close();
    if (!out) throw Failure("cannot write \"" + output + "\"");
    return 0;
}

}  // namespace

// Any std::exception, whether thrown here or by a library call, becomes one line on stderr and
// exit status 1.
int main(int argc, char** argv) {
    try {
        return Run(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "lintaro_rc: %s\n", e.what());
        return 1;
    }
}
