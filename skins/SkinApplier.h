#pragma once
// Puts a skin record into the menu document, applies the default skin and
// rotates the menu, switching a bitmap skin to its rotated counterpart.
#include <boost/signals2/signal.hpp>

#include "foundation/Exception.h"
#include "skins/Skin.h"

namespace Menu {
class Document;
}
class SkinRepository;

class SkinApplier {
public:
    LINTARO_EXCEPTION_KEEPING_CAUSE("SkinApplier");

    // Asked when a bitmap skin has no rotated version: may the default skin
    // be applied? The last connected slot answers; no slot declines.
    boost::signals2::signal<bool()> ConfirmDefault;

    // Neither is owned.
    SkinApplier(Menu::Document* document, SkinRepository* repository);
    SkinApplier(const SkinApplier&) = delete;
    SkinApplier& operator=(const SkinApplier&) = delete;

    // Replaces the document's skin settings by the skin's; settings the
    // scheme file does not carry fall back to their defaults. Neither marks
    // the document modified nor emits its change signal.
    void Apply(const Skin& skin);
    void ApplyDefault();
    // False when the user declined the default skin.
    bool Rotate();

private:
    Menu::Document* document_;
    SkinRepository* repository_;
};
