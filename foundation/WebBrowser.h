#pragma once
// The embedded web browser. So far: the navigation-sound pair, which keeps
// the user's navigation click quiet while the program navigates.
class WebBrowser {
public:
    // Nested: only the first silence and the last restore touch the registry.
    // Each answers whether its registry work succeeded; neither throws.
    static bool SilenceNavigationSound();
    static bool RestoreNavigationSound();
};
