#pragma once
// Showing windows on the user's display. A program that shows windows asks
// for the display at its start; every other run (tests, batch runs) keeps the
// headless back end and never loads the display's libraries.
#include <string>

namespace platform {
namespace win32 {

// A display is named in the environment (DISPLAY or WAYLAND_DISPLAY).
bool HasDisplay();

// Loads the display back end (a module beside the program) and installs it;
// the calling thread becomes the display's thread, and must call this before
// it has a message queue. False, with the reason, when no display is named,
// the module is missing or the display cannot be opened: the headless back
// end stays.
bool StartDisplay(std::string& error);

}  // namespace win32
}  // namespace platform
