#pragma once
// Renders a scheme's sample menu into a picture for the skin record. Takers
// are made through a process-wide factory: the scheme adapter asks for one at
// its first conversion, and tests put in takers of their own.
#include <functional>
#include <memory>
#include <mutex>
#include <utility>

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

    // A taker from the installed factory; the shipped one refuses, so a
    // conversion fails cleanly before anything is stored.
    static std::unique_ptr<SchemeSnapshotTaker> Create(SchemeDiskMapper& mapper) {
        Factory factory;
        {
            std::lock_guard<std::mutex> lock(FactoryMutex());
            factory = InstalledFactory();
        }
        if (!factory)
            throw Exception("unable to render snapshots: no snapshot renderer is available in this build");
        std::unique_ptr<SchemeSnapshotTaker> taker = factory(mapper);
        if (!taker)
            throw Exception("unable to render snapshots: the snapshot renderer could not be created");
        return taker;
    }

    // Installs a factory (an empty one restores the shipped behaviour) and
    // answers the one it replaces.
    static Factory SetFactory(Factory factory) {
        std::lock_guard<std::mutex> lock(FactoryMutex());
        std::swap(InstalledFactory(), factory);
        return factory;
    }

private:
    static std::mutex& FactoryMutex() {
        static std::mutex mutex;
        return mutex;
    }
    static Factory& InstalledFactory() {
        static Factory factory;
        return factory;
    }
};
