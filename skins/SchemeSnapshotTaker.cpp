/*
 * Hands out snapshot takers from a replaceable factory. An empty installed factory stands for the
 * browser-based taker, whose start-up errors are wrapped with their cause; an installed factory's
 * own exceptions pass unchanged.
 */
#include "skins/SchemeSnapshotTaker.h"

#include <mutex>
#include <utility>

#include "skins/BrowserSnapshotTaker.h"

namespace {

std::mutex factoryMutex;
SchemeSnapshotTaker::Factory installedFactory;

}  // namespace

std::unique_ptr<SchemeSnapshotTaker> SchemeSnapshotTaker::Create(SchemeDiskMapper& mapper) {
    Factory factory;
    {
        std::lock_guard<std::mutex> lock(factoryMutex);
        // Copied so that the factory runs without the lock: it may be slow or call SetFactory
        // itself.
        factory = installedFactory;
    }
    std::unique_ptr<SchemeSnapshotTaker> taker;
    if (!factory) {
        try {
            taker = std::make_unique<BrowserSnapshotTaker>(mapper);
        } catch (const std::exception& e) {
            throw Exception("unable to render snapshots", e);
        }
        return taker;
    }
    taker = factory(mapper);
    if (!taker)
        throw Exception("unable to render snapshots: the snapshot renderer could not be created");
    return taker;
}

SchemeSnapshotTaker::Factory SchemeSnapshotTaker::SetFactory(Factory factory) {
    std::lock_guard<std::mutex> lock(factoryMutex);
    std::swap(installedFactory, factory);
    return factory;
}
