// The menu editor program.
#include <sqlite3.h>

#include "editor/CApplication.h"

#if defined(LINTARO_MIMALLOC)
#include <mimalloc.h>

// Before the program's own static objects allocate: the allocator then takes
// its memory in huge pages from the start (a first touch of a 4 KiB page is a
// page fault, and a big menu touches tens of megabytes).
__attribute__((constructor(101))) static void UseHugePages() {
    mi_option_enable(mi_option_large_os_pages);
}
#endif

// The process's one application object, built before main runs.
CApplication theEditorApp;

int main(int argc, char** argv) {
    // Before any database opens: the page cache then takes its pages as they
    // are read instead of a first block of twenty, which the few pages a start
    // reads leave mostly untouched but for one header on each.
    sqlite3_config(SQLITE_CONFIG_PAGECACHE, nullptr, 0, 0);
    ApplyProfileCodePage();
    return AfxWinMain(argc, argv);
}
