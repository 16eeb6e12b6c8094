// Opens the skin repository at its default place and prints how many known
// schemes are registered; an error goes to stderr with exit code 1.
#include "skins/SkinRepository.h"

#include <exception>
#include <iostream>

int main() {
    try {
        SkinRepository repository;
        std::cout << repository.CountKnownSchemeGuids() << "\n";
        return 0;
    } catch (const std::exception& e) {
        std::cerr << e.what() << "\n";
        return 1;
    }
}
