#pragma once
// Snapshot takers that wait for the test's word, so that a test can hold the
// import worker inside the conversion of a chosen skin.
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>

#include "foundation/Image.h"
#include "skins/SchemeSnapshotTaker.h"

namespace gatedsnapshots {

// Snapshots that wait for the test's word: the worker thread stops inside
// the conversion of a skin until the test lets that many through.
class Gate {
public:
    void Pass() {
        std::unique_lock<std::mutex> lock(mutex_);
        const int mine = ++entered_;
        changed_.notify_all();
        changed_.wait(lock, [&] { return mine <= allowed_; });
    }
    void Allow(int count) {
        std::lock_guard<std::mutex> lock(mutex_);
        allowed_ = count;
        changed_.notify_all();
    }
    bool WaitEntered(int count) {
        std::unique_lock<std::mutex> lock(mutex_);
        return changed_.wait_for(lock, std::chrono::seconds(10), [&] { return entered_ >= count; });
    }
    int Entered() {
        std::lock_guard<std::mutex> lock(mutex_);
        return entered_;
    }

    std::string failOn;  // the scheme file whose snapshot fails; set before the import
    std::function<void()> afterPass;  // run by the worker once let through; set before Allow

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    int entered_ = 0;
    int allowed_ = 0;
};

class GatedTaker : public SchemeSnapshotTaker {
public:
    explicit GatedTaker(Gate* gate) : gate_(gate) {}
    gfx::Image TakeSnapshot(const Scheme& scheme) override {
        gate_->Pass();
        if (gate_->afterPass) gate_->afterPass();
        if (scheme.qbs.name == gate_->failOn) throw Exception("unable to apply scheme \"" + scheme.qbs.name + "\"");
        return gfx::Image(8, 6, gfx::PixelFormat32bppARGB);
    }

private:
    Gate* gate_;
};

// Installs gated takers for the lifetime of the object.
class GatedSnapshots {
public:
    GatedSnapshots() {
        previous_ = SchemeSnapshotTaker::SetFactory(
            [this](SchemeDiskMapper&) { return std::unique_ptr<SchemeSnapshotTaker>(new GatedTaker(&gate)); });
    }
    ~GatedSnapshots() { SchemeSnapshotTaker::SetFactory(previous_); }
    GatedSnapshots(const GatedSnapshots&) = delete;
    GatedSnapshots& operator=(const GatedSnapshots&) = delete;

    Gate gate;

private:
    SchemeSnapshotTaker::Factory previous_;
};

}  // namespace gatedsnapshots
