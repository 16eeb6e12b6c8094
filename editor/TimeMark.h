/*
 * Prints a labelled monotonic time in milliseconds to stderr, provided GEN_MARKS was set when it
 * was first called.
 */
#pragma once
#include <cstdio>
#include <ctime>
#include <cstdlib>
#include <sys/resource.h>
inline void TimeMark(const char* what) {
    static bool on = std::getenv("GEN_MARKS") != nullptr;
    if (!on) return;
    timespec t; clock_gettime(CLOCK_MONOTONIC, &t);
    rusage u; getrusage(RUSAGE_SELF, &u);
    std::fprintf(stderr, "MARK %.3f cpu %ld %s\n", t.tv_sec * 1e3 + t.tv_nsec / 1e6, u.ru_minflt, what);
}
