/* Shared by the probe programs: the table writer, window names, message names and a
   window procedure that logs every message it receives with its decoded parameters. */
#ifndef PROBE_COMMON_H
#define PROBE_COMMON_H
#include <windows.h>
#include <stdio.h>

/* Tables: tab-separated, '#' comment lines first, then a header line, then rows. */
void table_dir(const char* dir);
/* The output folder from the command line (the only argument); exits with a usage line without it. */
void table_dir_from_arguments(int argc, char** argv, const char* program);
void table_open(const char* file, const char* about, const char* header);
/* The same with a source other than the recording, e.g. "published documentation". */
void table_open_source(const char* file, const char* about, const char* header, const char* source);
void table_row(const char* fmt, ...);
void table_close(void);
const char* wine_version(void);

/* Windows get names so that logs show "child1" instead of a handle. */
void name_window(HWND hwnd, const char* name);
const char* window_name(HWND hwnd);
const char* message_name(UINT msg);
void swp_flags(char* out, size_t size, UINT flags);

/* The message log. Each scenario starts with log_begin; each call made by the probe is announced
   with log_action; rows are buffered and written (with the procedure's return value) by log_end.
   The log table's columns: scenario, action, depth, kind, window, message, facts, result. */
void log_open(const char* file, const char* about);
void log_begin(const char* scenario);
void log_action(const char* fmt, ...);
void log_note(const char* fmt, ...);  /* a row with message "=" describing state after an action */
void log_end(void);
extern int log_enabled;

/* A procedure that logs, then hands to hook (if set) or DefWindowProcA. */
LRESULT CALLBACK logging_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
typedef LRESULT (*message_hook)(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, int* handled);
extern message_hook log_hook;
/* Decodes a message's parameters into words such as "other=child2". */
void message_facts(char* out, size_t size, HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
/* Dispatches every queued message (marked "queued" in the log), settling twice. */
void pump(void);

/* Creates a window named name (its first messages already carry the name). */
HWND make_window(const char* name, const char* cls, DWORD exstyle, DWORD style, int x, int y, int cx, int cy,
                 HWND parent, int id);
void expect_window(const char* name);
/* Input through SendInput: absolute pointer position (screen pixels) with optional button flags; keys. */
void mouse_input(int x, int y, DWORD flags);
void key_input(WORD vk, int up);
void press_key(WORD vk);
/* If set, a message for which it answers 0 is not logged. */
typedef int (*log_filter_fn)(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
extern log_filter_fn log_filter;
void register_logging_class(const char* name, UINT style);
#endif
