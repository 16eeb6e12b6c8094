// Writes the starter skins' scheme files, bitmap-path files and gallery.
//
// Usage: make_starter_skins FOLDER
// The shipped files in data/skins/schemes are this program's output; the
// images come from data/skins/make_skin_images.py.
#include <exception>
#include <filesystem>
#include <iostream>

#include "skins/tools/StarterSkins.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: make_starter_skins FOLDER\n";
        return 1;
    }
    try {
        std::filesystem::create_directories(argv[1]);
        StarterSkins::WriteAll(argv[1]);
    } catch (const std::exception& e) {
        std::cerr << e.what() << "\n";
        return 1;
    }
    return 0;
}
