#pragma once
// Sets the process's ANSI code page for the lifetime of the object, for tests
// whose bytes belong to one code page whatever the locale of the run.
#include "platform/base/CodePage.h"

namespace testsupport {

class ScopedCodePage {
public:
    explicit ScopedCodePage(unsigned codePage) : previous_(platform::SetAnsiCodePage(codePage)) {}
    ~ScopedCodePage() { platform::SetAnsiCodePage(previous_); }
    ScopedCodePage(const ScopedCodePage&) = delete;
    ScopedCodePage& operator=(const ScopedCodePage&) = delete;

private:
    unsigned previous_;
};

}  // namespace testsupport
