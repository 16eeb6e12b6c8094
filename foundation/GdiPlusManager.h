#pragma once
// Process-wide start-up of the image services. Images need the codec registry
// of gdk-pixbuf; Startup brings it up once, under a mutex, and checks that the
// PNG codec the system relies on is there.
#include "foundation/Exception.h"

#include <memory>

namespace gfx {

class GdiPlusManager {
public:
    LINTARO_EXCEPTION_KEEPING_CAUSE("GdiPlusManager");

    // Handed out by Startup; one per start-up, until Shutdown.
    struct Token {
        unsigned long id;
    };

    // Starts the image services when they are not running; either way returns
    // the holder of the running start-up.
    static std::shared_ptr<const Token> Startup();
    // Forgets the start-up; the next Startup starts again.
    static void Shutdown();
};

}  // namespace gfx
