/*
 * The boundary between an extension host and an extension library: the table
 * of callbacks the host passes to JSAEntry, the command handlers the library
 * registers, and the record the "Draw" command paints into. Plain C, so that a
 * host written in C can include it.
 *
 * Every entry of the table is one pointer-sized slot. The entries a library uses
 * stand at the slot index of their byte offset in the 32-bit host's table divided
 * by 4; the other slots are reserved. Every entry takes the table itself first.
 *
 * The window system (messages, drawing) belongs to the host: a library takes
 * those calls from the host process, as a Windows extension takes them from the
 * system, so that it pumps the host's messages and paints into the host's
 * device contexts. A host therefore exports the window layer's functions
 * (platform/win32) to the libraries it loads.
 */
#ifndef LINTARO_PLATFORM_GOLIVE_HOSTTABLE_H
#define LINTARO_PLATFORM_GOLIVE_HOSTTABLE_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct GoLiveHostTable GoLiveHostTable;

/* A registered command: `unused` is the host's own; arguments[i] is the handle
 * of argument i, read through the table; `result` goes to SetStringResult. */
typedef void (*GoLiveCommandHandler)(void* unused, void** arguments, void* result);

typedef intptr_t (*GoLiveGetIntArgument)(GoLiveHostTable* table, void* argument);
/* NUL-terminated text, valid while the handler runs. */
typedef const char* (*GoLiveGetStringArgument)(GoLiveHostTable* table, void* argument);
/* The host copies the text. */
typedef void (*GoLiveSetStringResult)(GoLiveHostTable* table, const char* text, void* result);
typedef intptr_t (*GoLiveRegisterCommand)(GoLiveHostTable* table, const char* name, GoLiveCommandHandler handler);
typedef void (*GoLiveReportError)(GoLiveHostTable* table, const char* text);

enum {
    GOLIVE_SLOT_GET_INT_ARGUMENT = 5,     /* byte offset 20 on a 32-bit host */
    GOLIVE_SLOT_GET_STRING_ARGUMENT = 9,  /* 36 */
    GOLIVE_SLOT_SET_STRING_RESULT = 10,   /* 40 */
    GOLIVE_SLOT_REGISTER_COMMAND = 13,    /* 52 */
    GOLIVE_SLOT_REPORT_ERROR = 14,        /* 56 */
    GOLIVE_SLOT_COUNT = 15
};

struct GoLiveHostTable {
    void* reserved0[5];
    GoLiveGetIntArgument GetIntArgument;
    void* reserved6[3];
    GoLiveGetStringArgument GetStringArgument;
    GoLiveSetStringResult SetStringResult;
    void* reserved11[2];
    GoLiveRegisterCommand RegisterCommand;
    GoLiveReportError ReportError;
};

/* The one argument of "Draw", read with GetIntArgument: a device context of the
 * host's window layer and the rectangle to paint. */
typedef struct GoLiveDrawRecord {
    void* hdc;
    int32_t left;
    int32_t top;
    int32_t right;
    int32_t bottom;
} GoLiveDrawRecord;

/* The library's exports. */
typedef intptr_t (*GoLiveJSAEntry)(GoLiveHostTable* table);
typedef intptr_t (*GoLiveJSAMain)(void);
typedef void (*GoLiveJSAExit)(void);

#ifdef __cplusplus
}
#define LINTARO_GOLIVE_STATIC_ASSERT static_assert
#else
#define LINTARO_GOLIVE_STATIC_ASSERT _Static_assert
#endif

LINTARO_GOLIVE_STATIC_ASSERT(offsetof(GoLiveHostTable, GetIntArgument) ==
                                 GOLIVE_SLOT_GET_INT_ARGUMENT * sizeof(void*), "slot of GetIntArgument");
LINTARO_GOLIVE_STATIC_ASSERT(offsetof(GoLiveHostTable, GetStringArgument) ==
                                 GOLIVE_SLOT_GET_STRING_ARGUMENT * sizeof(void*), "slot of GetStringArgument");
LINTARO_GOLIVE_STATIC_ASSERT(offsetof(GoLiveHostTable, SetStringResult) ==
                                 GOLIVE_SLOT_SET_STRING_RESULT * sizeof(void*), "slot of SetStringResult");
LINTARO_GOLIVE_STATIC_ASSERT(offsetof(GoLiveHostTable, RegisterCommand) ==
                                 GOLIVE_SLOT_REGISTER_COMMAND * sizeof(void*), "slot of RegisterCommand");
LINTARO_GOLIVE_STATIC_ASSERT(offsetof(GoLiveHostTable, ReportError) ==
                                 GOLIVE_SLOT_REPORT_ERROR * sizeof(void*), "slot of ReportError");
LINTARO_GOLIVE_STATIC_ASSERT(sizeof(GoLiveHostTable) == GOLIVE_SLOT_COUNT * sizeof(void*), "table size");

#endif
