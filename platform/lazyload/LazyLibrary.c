#include "platform/lazyload/LazyLibrary.h"

#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>

static void Fail(const char* what, const char* name, const char* why) {
    fprintf(stderr, "cannot load %s%s%s: %s\n", what, name ? " for " : "", name ? name : "", why ? why : "");
    abort();
}

void* LintaroLazySymbol(LintaroLazyLibrary* library, void** slot, const char* name) {
    pthread_mutex_lock(&library->lock);
    if (library->handle == NULL) {
        // Global, as if it had been linked: modules loaded later see it too.
        // Never closed, so its code stays mapped for leak reports at exit.
        library->handle = dlopen(library->soname, RTLD_LAZY | RTLD_GLOBAL);
        if (library->handle == NULL) Fail(library->soname, name, dlerror());
    }
    void* handle = library->handle;
    pthread_mutex_unlock(&library->lock);
    void* address = dlsym(handle, name);
    if (address == NULL) Fail(library->soname, name, "no such function");
    __atomic_store_n(slot, address, __ATOMIC_RELEASE);
    return address;
}
