#pragma once
// Mouse and key input for a page, in the page's CSS pixels.

#include <string>

namespace platform {
namespace browser {

enum Modifier { ModifierAlt = 1, ModifierCtrl = 2, ModifierMeta = 4, ModifierShift = 8 };

struct MouseInput {
    enum Type { Move, Press, Release, Wheel };
    enum Button { NoButton, Left, Middle, Right };
    Type type = Move;
    int x = 0;
    int y = 0;
    Button button = NoButton;
    // Held buttons: 1 left, 2 right, 4 middle.
    int buttons = 0;
    int clickCount = 0;
    int modifiers = 0;
    // Wheel: positive scrolls down and right.
    int deltaX = 0;
    int deltaY = 0;
};

struct KeyInput {
    // Down is a key going down without its text; Char types `text`.
    enum Type { Down, Up, Char };
    Type type = Down;
    int virtualKey = 0;
    // The DOM key name ("Enter", "ArrowDown"); empty for keys without one.
    std::string key;
    std::string text;
    int modifiers = 0;
};

}  // namespace browser
}  // namespace platform
