/*
 * Upper-cases a name as the id is built, so that later comparisons can be plain string equality.
 */
#include "platform/resources/ResourceId.h"

namespace platform {

ResourceId::ResourceId(const std::string& name) : isName_(true), name_(AsciiUpper(name)) {}

std::string AsciiUpper(std::string text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return text;
}

}  // namespace platform
