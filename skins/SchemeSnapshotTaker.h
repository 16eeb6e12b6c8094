#pragma once
// Renders a scheme's sample menu into a picture for the skin record. Takers
// are made through a process-wide factory: the scheme adapter asks for one at
// its first conversion. The shipped factory makes the taker that renders in
// the thread's browser (BrowserSnapshotTaker); tests put in takers of their own.
#include <functional>
#include <memory>

#include "foundation/Exception.h"
#include "foundation/Image.h"
#include "skins/Scheme.h"

class SchemeDiskMapper;

class SchemeSnapshotTaker {
public:
    LINTARO_EXCEPTION_KEEPING_CAUSE("SchemeSnapshotTaker");

    // Makes a taker over the owner's scheme folders.
    using Factory = std::function<std::unique_ptr<SchemeSnapshotTaker>(SchemeDiskMapper&)>;

    SchemeSnapshotTaker() = default;
    virtual ~SchemeSnapshotTaker() = default;
    SchemeSnapshotTaker(const SchemeSnapshotTaker&) = delete;
    SchemeSnapshotTaker& operator=(const SchemeSnapshotTaker&) = delete;

    virtual gfx::Image TakeSnapshot(const Scheme& scheme) = 0;

    // A taker from the installed factory. When no browser can be started the
    // shipped one fails here, so a conversion fails before anything is stored.
    static std::unique_ptr<SchemeSnapshotTaker> Create(SchemeDiskMapper& mapper);

    // Installs a factory (an empty one restores the shipped one) and answers
    // the one it replaces.
    static Factory SetFactory(Factory factory);
};
