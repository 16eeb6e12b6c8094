// Answers through its exit code whether a run with its arguments is quiet:
// 0 quiet, 1 not. With LINTARO_PROBE_SET_QUIET in the environment it sets the
// quiet flag first.
#include <cstdlib>

#include "generator/base/Utils.h"

int main() {
    if (std::getenv("LINTARO_PROBE_SET_QUIET"))
        SetQuietMode(true);
    return IsQuietMode() ? 0 : 1;
}
