#pragma once
// The run-time half of the stubs make_stubs.py writes: a library opened on the
// first call of any of its stubs, and one symbol looked up per stub.
#include <pthread.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct {
    const char* soname;
    pthread_mutex_t lock;
    void* handle;
} LintaroLazyLibrary;

#define LINTARO_LAZY_LIBRARY(soname) {soname, PTHREAD_MUTEX_INITIALIZER, 0}

// The address of name in the library, stored in *slot for the next calls. A
// library or symbol that is missing ends the process with a message: the stub
// cannot return to a caller that expects the function to have run.
void* LintaroLazySymbol(LintaroLazyLibrary* library, void** slot, const char* name);

#ifdef __cplusplus
}
#endif
