#pragma once
// Reads one section of an ELF file (32 or 64 bits, either byte order) straight
// from the file: headers and that section's bytes, nothing is mapped or loaded.
#include <string>

namespace platform {

// Returns 0 with *found telling whether the file has a section of that name
// (its bytes in *contents), or an errno value: the read's own, or ENOEXEC for
// a file that is not a well-formed ELF file.
int ReadElfSection(int fd, const std::string& name, std::string* contents, bool* found);

}  // namespace platform
