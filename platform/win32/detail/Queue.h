#pragma once
// The per-thread message queue as the window system's own files see it.
#include <chrono>
#include <cstdint>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/win32/Backend.h"
#include "platform/win32/Types.h"

namespace platform {
namespace win32 {
namespace detail {

struct Queue;

// A message one thread sends to a window of another and waits for.
struct SentMessage {
    HWND hwnd = nullptr;
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    LRESULT result = 0;
    std::exception_ptr error;
    bool done = false;  // guarded by the sender's mutex
    std::shared_ptr<Queue> sender;
};

// Input as it was injected: the window it was routed to, the message in
// screen terms (mouse messages carry the screen point in pt; lParam is filled
// in when the message is taken).
struct RawInput {
    UINT message = 0;
    HWND hwnd = nullptr;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    POINT pt;
    DWORD time = 0;
    ULONG_PTR extraInfo = 0;
};

using Clock = std::chrono::steady_clock;

struct Timer {
    HWND hwnd = nullptr;
    UINT_PTR id = 0;
    UINT interval = 0;
    TIMERPROC proc = nullptr;
    Clock::time_point due;
    std::uint64_t serial = 0;  // creation order, for timers due at once
};

// What the thread's input state holds. Guarded by the window lock, since
// input routed from other threads reads it.
struct InputState {
    HWND focus = nullptr;
    HWND active = nullptr;
    HWND capture = nullptr;
    // The last button press, for double clicks.
    UINT lastClickMessage = 0;
    HWND lastClickWindow = nullptr;
    DWORD lastClickTime = 0;
    POINT lastClickPoint;
    // TrackMouseEvent
    HWND tracking = nullptr;
    DWORD trackFlags = 0;
};

struct Queue {
    explicit Queue(DWORD id);

    const DWORD threadId;
    const std::unique_ptr<Waiter> waiter;

    std::mutex mutex;  // guards what follows up to the owner-only part
    std::deque<MSG> posted;
    std::deque<std::shared_ptr<SentMessage>> sent;
    std::deque<RawInput> input;
    bool quit = false;
    int quitCode = 0;
    DWORD wakeBits = 0;  // QS_* that arrived since the queue was last looked at
    bool ended = false;

    // Adds wake bits and rings the waiter; the caller does not hold `mutex`.
    void Wake(DWORD bits);

    // Owner thread only.
    std::vector<Timer> timers;
    std::uint64_t timerSerial = 0;
    UINT_PTR nextThreadTimerId = 1;
    int sendDepth = 0;
    int receivingSend = 0;
    MSG current;  // the message last taken: time, position
    BYTE keyState[256] = {};

    InputState inputState;  // window lock
};

// The calling thread's queue, made on first use.
Queue& OwnQueue();
std::shared_ptr<Queue> OwnQueueShared();
// Whether the calling thread has made its queue yet (without making it).
bool HasOwnQueue();
// The queue of a thread, or null when the thread has none (or has ended).
std::shared_ptr<Queue> FindQueue(DWORD threadId);

// Owner thread: handles every message other threads sent to it; true when it
// handled one.
bool HandleSentMessages(Queue& queue);
// Drops what waits in the thread's queue for a window that is going away.
void PurgeWindow(Queue& queue, HWND hwnd);

// Timers of the owner thread.
void KillWindowTimers(Queue& queue, HWND hwnd);
// Milliseconds until the next timer is due (0 when one is), -1 when none.
int MillisecondsToNextTimer(const Queue& queue);
// The first due timer whose message passes the filter; with `remove` it is
// set to its next time.
bool TakeTimer(Queue& queue, MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax, bool remove);

// Filters of PeekMessage.
bool MessageInRange(UINT message, UINT filterMin, UINT filterMax);
bool WindowMatches(HWND filter, HWND hwnd);

}  // namespace detail
}  // namespace win32
}  // namespace platform
