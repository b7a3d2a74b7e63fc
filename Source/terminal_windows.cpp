// Clearing and pausing on Windows.
//
// The clear is the command interpreter's "cls", which writes straight to the
// console: whatever the program has written is flushed first. Its result is
// ignored; when it cannot be run the console is not cleared and the program
// goes on.
//
// The pause is the program's own. The interpreter's "pause" reads its key from
// the standard input it inherits, so with the answers in a pipe or a file it
// would take the next answer's first byte as its key (or end at once at the end
// of the file). Here the key is always typed at the console ("CONIN$"), whether
// standard input is that console or redirected, as the Linux program takes it
// at its terminal: one key press, of any key but a bare Shift, Ctrl or Alt.
// Where no one can see the pause (standard output not a console) or there is
// no console to type at, the pause line is written without waiting, as into a
// pipe on Linux.
#include <windows.h>

#include <io.h>

#include <cstdlib>

#include "console_stream.h"
#include "descriptor_io.h"
#include "quorvane.h"
#include "screen_texts.h"

namespace {

void run_command(const char* command) {
    flush_output();
    // The command interpreter is what clears on this platform.
    static_cast<void>(std::system(command));  // NOLINT(cert-env33-c)
}

// The console's input while the pause waits, and its mode as it was found.
HANDLE key_console = INVALID_HANDLE_VALUE;
DWORD found_mode = 0;

// Key mode is on from enter_key_mode() to restore_console_mode(). Ctrl+C,
// Ctrl+Break and the closing of the window come in a thread of their own
// (on_console_event), which may run at any point of the pause: both sides
// change the mode only inside the lock, and once such an event has come the
// mode is never set again, since the program is ending.
CRITICAL_SECTION mode_lock;
bool key_mode_on = false;
bool ending = false;

void enter_key_mode() {
    EnterCriticalSection(&mode_lock);
    // Ctrl+C and Ctrl+Break stay signals, as they were, and so end the
    // program as they would have; every other key comes as a key event, without
    // echo or line editing.
    if (!ending && SetConsoleMode(key_console, found_mode & ENABLE_PROCESSED_INPUT) != 0) key_mode_on = true;
    LeaveCriticalSection(&mode_lock);
}

void restore_console_mode() {
    EnterCriticalSection(&mode_lock);
    if (key_mode_on) static_cast<void>(SetConsoleMode(key_console, found_mode));
    key_mode_on = false;
    LeaveCriticalSection(&mode_lock);
}

// Ctrl+C, Ctrl+Break, the window closed: the console's mode as it was found,
// then the event's own default action (FALSE: not handled here), which ends
// the program.
BOOL WINAPI on_console_event(DWORD /*event*/) {
    EnterCriticalSection(&mode_lock);
    ending = true;
    LeaveCriticalSection(&mode_lock);
    restore_console_mode();
    return FALSE;
}

bool output_is_console() {
    DWORD mode = 0;
    // NOLINTNEXTLINE(performance-no-int-to-ptr): the C runtime gives the handle as an integer
    auto* const output = reinterpret_cast<HANDLE>(_get_osfhandle(output_descriptor()));
    return GetConsoleMode(output, &mode) != 0;
}

// Opens the console's input for the pause; false when there is no console to
// type at (the program started without one, or detached from it).
bool open_key_console() {
    key_console = CreateFileW(L"CONIN$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, 0, nullptr);
    if (key_console == INVALID_HANDLE_VALUE) return false;
    if (GetConsoleMode(key_console, &found_mode) != 0) return true;
    CloseHandle(key_console);
    key_console = INVALID_HANDLE_VALUE;
    return false;
}

// A key pressed alone to change another: no key press of its own.
bool is_modifier(WORD key) {
    switch (key) {
    case VK_SHIFT:
    case VK_LSHIFT:
    case VK_RSHIFT:
    case VK_CONTROL:
    case VK_LCONTROL:
    case VK_RCONTROL:
    case VK_MENU:
    case VK_LMENU:
    case VK_RMENU:
        return true;
    default:
        return false;
    }
}

// The next key press at the console, skipping releases (the Enter that ended
// the last answer is often released only now), modifiers alone, the mouse and
// the window's own events. False when the console can give no more.
bool next_key_press(KEY_EVENT_RECORD* key) {
    for (;;) {
        INPUT_RECORD event = {};
        DWORD count = 0;
        if (ReadConsoleInputW(key_console, &event, 1, &count) == 0) return false;
        if (count == 1 && event.EventType == KEY_EVENT && event.Event.KeyEvent.bKeyDown != 0 &&
            !is_modifier(event.Event.KeyEvent.wVirtualKeyCode)) {
            *key = event.Event.KeyEvent;
            return true;
        }
    }
}

// One key: a character beyond the Basic Multilingual Plane comes as two key
// presses, its two UTF-16 halves, and both are taken.
void take_one_key() {
    KEY_EVENT_RECORD key = {};
    if (!next_key_press(&key)) return;
    if (IS_HIGH_SURROGATE(key.uChar.UnicodeChar)) static_cast<void>(next_key_press(&key));
}

// The pause line with the cursor a blank behind it, then one key typed at the
// console, with the console's mode put back on every way out.
void show_prompt_and_wait_for_key() {
    static const bool lock_made = (InitializeCriticalSection(&mode_lock), true);
    static_cast<void>(lock_made);
    SetConsoleCtrlHandler(on_console_event, TRUE);
    set_terminal_restorer(restore_console_mode);
    enter_key_mode();
    output_bytes(pause_line);
    output_bytes(" ");
    flush_output();
    take_one_key();
    restore_console_mode();
    set_terminal_restorer(nullptr);
    SetConsoleCtrlHandler(on_console_event, FALSE);
}

}  // namespace

void clear_screen() { run_command("cls"); }

void pause_and_clear() {
    if (output_is_console() && open_key_console()) {
        show_prompt_and_wait_for_key();
        CloseHandle(key_console);
        key_console = INVALID_HANDLE_VALUE;
    } else {
        output_bytes(pause_line);
    }
    output_bytes("\n");
    clear_screen();
}
