// The menu editor program.
#include <sqlite3.h>

#include "editor/CApplication.h"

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
