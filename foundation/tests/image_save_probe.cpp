// Loads an image file, optionally crops it, and writes it as PNG through
// gfx::Image::Save, so a decoder of our own can read the result back.
//   image_save_probe <in> <out.png> [x y width height]
#include "foundation/Image.h"

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

int main(int argc, char** argv) {
    if (argc != 3 && argc != 7) {
        std::cerr << "usage: image_save_probe <in> <out.png> [x y width height]\n";
        return 2;
    }
    try {
        std::ifstream in(argv[1], std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (!in.good() && !in.eof())
            throw std::runtime_error(std::string("cannot read ") + argv[1]);
        gfx::Image image(1, 1, gfx::PixelFormat32bppARGB);
        image.Load(bytes);
        if (argc == 7)
            image.Crop(std::atoi(argv[3]), std::atoi(argv[4]), std::atoi(argv[5]), std::atoi(argv[6]));
        std::string png;
        image.Save(png, "image/png");
        std::ofstream out(argv[2], std::ios::binary);
        out.write(png.data(), static_cast<std::streamsize>(png.size()));
        if (!out)
            throw std::runtime_error(std::string("cannot write ") + argv[2]);
    } catch (const std::exception& e) {
        std::cerr << e.what() << "\n";
        return 1;
    }
    return 0;
}
