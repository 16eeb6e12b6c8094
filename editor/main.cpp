// The menu editor program.
#include "editor/CApplication.h"

// The process's one application object, built before main runs.
CApplication theEditorApp;

int main(int argc, char** argv) {
    ApplyProfileCodePage();
    return AfxWinMain(argc, argv);
}
