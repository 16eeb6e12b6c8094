// Renders the image-drawn top-level bar of a small project described in text
// (the writers tool's format) through the recording plug-in that stands in the
// tool's extensions folder. Usage and output: generator/tests/IMAGEBAR_TOOL.md.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <string>

#include <unistd.h>

#include "generator/ImageTopLevel.h"
#include "generator/base/Utils.h"
#include "generator/tools/WritersInput.h"

namespace {

// Returns the exit status for main to hand on: 1 covers bad arguments, unreadable input and a
// missing temporary folder, while 2 means that the render itself failed.
int Usage() {
    std::cerr << "usage: generator_imagebar_tool INPUT render|calls\n";
    return 1;
}

// Fills both outputs, or returns false with both untouched when the file cannot be opened. The
// base folder is the name up to its last slash: "a/b/menu.txt" gives "a/b", and "menu.txt" or
// standard input gives ".".
bool ReadInput(const std::string& name, std::string& text, std::string& baseFolder) {
    std::ostringstream buffer;
    if (name == "-") {
        buffer << std::cin.rdbuf();
        baseFolder = ".";
    } else {
        std::ifstream in(name, std::ios::binary);
        if (!in) return false;
        buffer << in.rdbuf();
        const size_t slash = name.rfind('/');
        baseFolder = slash == std::string::npos ? "." : name.substr(0, slash);
    }
    text = buffer.str();
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) return Usage();
    const std::string command = argv[2];
    if (command != "render" && command != "calls") return Usage();

    std::string text, baseFolder;
    if (!ReadInput(argv[1], text, baseFolder)) {
        std::cerr << "cannot read " << argv[1] << "\n";
        return 1;
    }
    WritersProject project;
    try {
        WritersInput::Apply(project, text, baseFolder);
    } catch (const std::exception& e) {
        std::cerr << e.what() << "\n";
        return 1;
    }

    // The stand-in records its calls into a folder of this run.
    const char* tmp = std::getenv("TMPDIR");
    // An unset or empty TMPDIR falls back to /tmp. mkdtemp overwrites the six X's in place, so
    // from then on the string holds the real folder name.
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/imagebar-tool-XXXXXX";
    if (!mkdtemp(pattern.data())) {
        std::cerr << "cannot make a temporary folder\n";
        return 1;
    }
    setenv("LINTARO_PLUGIN_RECORD", pattern.c_str(), 1);

    CString html;
    // Stays 0 when the render throws, so an exception still passes through the clean-up below and
    // ends in exit status 2.
    int result = 0;
    try {
        result = RenderImageTopLevelMenu(project.MenuName(), project.settings, project.context, *project.root,
                                         html);
    } catch (const std::exception& e) {
        std::cerr << e.what() << "\n";
    }
    // The calls are read into memory before their file is deleted. If nothing was recorded, the
    // string is empty.
    std::ifstream recorded(pattern + "/calls.txt", std::ios::binary);
    const std::string calls((std::istreambuf_iterator<char>(recorded)), std::istreambuf_iterator<char>());
    std::remove((pattern + "/calls.txt").c_str());
    std::remove((pattern + "/block.bin").c_str());
    // rmdir removes only an empty folder, so the recorded files have to go first.
    rmdir(pattern.c_str());

    if (result != 1) {
        std::cerr << "result " << result << "\n";
        return 2;
    }
    std::cout << (command == "render" ? html.str() : calls);
    return 0;
}
