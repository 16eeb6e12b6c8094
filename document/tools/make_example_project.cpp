// make_example_project: writes the example project data/example/example.lzp,
// which scripts/run.sh generates. Run it again only when the project file
// format or the sample menu changes on purpose; a test keeps the committed
// file equal to what this writes.
#include <exception>
#include <iostream>

#include "document/tools/ExampleProject.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: make_example_project OUT.lzp\n";
        return 1;
    }
    try {
        Example::Write(argv[1]);
    } catch (const std::exception& e) {
        std::cerr << e.what() << '\n';
        return 1;
    }
    return 0;
}
