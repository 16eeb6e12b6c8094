#pragma once
// The starter skins that ship beside the editor: what each scheme file sets in
// the menu settings and what each bitmap-path file holds. make_starter_skins
// writes the files from this table; the tests read the shipped files back
// against it.
#include <string>
#include <vector>

namespace StarterSkins {

// A field of the menu settings record, named by its key number. Font faces
// (2740, 2748) and font styles (2744, 2752) are given in the form the option
// catalogue shows; the rest as the record holds them.
struct IntSetting {
    int key;
    int value;
};
struct TextSetting {
    int key;
    const char* value;
};

// One value of a bitmap-path file.
struct QbbValue {
    const char* section;
    const char* key;
    std::string value;
};

struct Skin {
    const char* fileName;  // the scheme file, "<stem>.qbs"
    std::vector<IntSetting> ints;
    std::vector<TextSetting> texts;
    // Bitmap skins only: the values of "<skin name>.qbb", in file order.
    std::vector<QbbValue> qbb;
};

// The gallery that lists every starter skin.
constexpr const char* kGalleryFile = "starter.gal";
constexpr const char* kImageSection = "BitmapPaths";
constexpr const char* kValueSection = "BitmapSchemeFileSettings";

// The skins in gallery order; the default skin comes first.
const std::vector<Skin>& All();

// The skin's bitmap-path file name ("<skin name>.qbb"), empty for a text skin.
std::string QbbFileName(const Skin& skin);
// The bitmap-path file's text: INI sections with CR LF line ends.
std::string QbbText(const Skin& skin);

// Writes every scheme file, every bitmap-path file and the gallery into the
// folder (which must exist), replacing files of the same names. Throws
// std::runtime_error naming the file that could not be written.
void WriteAll(const std::string& folder);

}  // namespace StarterSkins
