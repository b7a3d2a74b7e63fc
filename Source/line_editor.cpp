// The line editor at a POSIX terminal: GNU Readline with an in-memory history.
#include "line_editor.h"

#include <readline/history.h>
#include <readline/readline.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "console_stream.h"
#include "descriptor_io.h"
#include "terminal_database.h"
#include "terminal_mode.h"

namespace {

FILE* editor_input = nullptr;
FILE* editor_output = nullptr;
bool set_up = false;

// The line being handed over and how much of it is already in the input
// buffer; its line feed is counted in `line_length`.
char* line = nullptr;
std::size_t line_length = 0;
std::size_t line_given = 0;

// Completion lists nothing: no file names, not even when ~/.inputrc turns it on.
char* no_completion(const char* /*text*/, int /*state*/) { return nullptr; }

// A continue (after Ctrl+Z and fg, or any stop) sets this; read_key then
// looks whether the editor still has the terminal in its mode.
volatile sig_atomic_t continued = 0;

void on_continue(int /*signal_number*/) { continued = 1; }

// A resize of the window: the line is drawn again for its new width. Readline
// would catch it only while it reads a line, and restart the read that waits
// for a key, so that the line stayed as it was until the next key; this
// handler interrupts that read, and notes a resize at the pause too.
volatile sig_atomic_t resized = 0;

void on_resize(int /*signal_number*/) { resized = 1; }

int editor_output_fd = -1;

// Ctrl+Z while the editor has the terminal: the key shown as the terminal
// would show it (^Z, where the person's settings echo control keys), the
// settings put back, then the stop. Readline's own signal handling is off:
// it would act on a signal only at its next key, and put the terminal back
// with a wait for output that a held terminal never lets go (terminal_mode.h).
void on_stop(int signal_number) {
    const int saved_errno = errno;
    if (terminal_is_changed()) {
        const termios& person = kept_terminal_settings();
        if ((person.c_lflag & ECHOCTL) != 0 && person.c_cc[VSUSP] != _POSIX_VDISABLE) {
            const char shown[2] = {'^', static_cast<char>(person.c_cc[VSUSP] ^ 0x40)};
            const auto written = write(editor_output_fd, shown, sizeof shown);
            static_cast<void>(written);  // a key's echo: nothing to be done when it fails
        }
        put_terminal_back();
    }
    stop_as_by_default(signal_number, on_stop);
    errno = saved_errno;
}

// After a stop the editor's mode is taken again from the settings that fg
// gives (a `stty` typed meanwhile stays), and the prompt and the line are
// drawn once, on a clean line: the shell has written on the screen, or (after
// kill -STOP) put back its own settings. A continue that finds the editor's
// mode as it was draws nothing.
void take_the_terminal_again() {
    const int terminal = fileno(rl_instream);
    wait_for_the_foreground(terminal);
    termios given;
    const bool read = tcgetattr(terminal, &given) == 0;
    rl_cleanup_after_signal();  // Readline puts back the settings it kept: older ones
    if (read) tcsetattr(terminal, TCSANOW, &given);
    rl_reset_after_signal();
    rl_clear_visible_line();
    rl_forced_update_display();
}

// Reads one key for the editor. A resize or a continue redraws first. Each of
// these signals interrupts the read while it waits (no handler restarts it),
// which comes back here.
int read_key(FILE* stream) {
    for (;;) {
        if (resized != 0) {
            resized = 0;
            rl_resize_terminal();
        }
        if (continued != 0) {
            continued = 0;
            if (!terminal_is_changed() || !terminal_left_as_set()) take_the_terminal_again();
        }
        char key = 0;
        const long got = read_some(fileno(stream), &key, 1, stream_name::standard_input);
        if (got == 1) return static_cast<unsigned char>(key);
        if (got == 0) return EOF;
    }
}

// What Readline draws goes out through the program's own writing, so that a
// terminal that would block is waited for and a failed write ends the program.
ssize_t write_for_editor(void* /*cookie*/, const char* bytes, std::size_t count) {
    write_all(editor_output_fd, bytes, count, stream_name::standard_output);
    return static_cast<ssize_t>(count);
}

FILE* open_editor_output(int fd) {
    editor_output_fd = fd;
    cookie_io_functions_t functions = {};
    functions.write = write_for_editor;
    FILE* stream = fopencookie(nullptr, "w", functions);
    // Line by line, as the terminal's own stream would be.
    if (stream != nullptr) static_cast<void>(setvbuf(stream, nullptr, _IOLBF, BUFSIZ));
    return stream;
}

// Readline rings its bell (Backspace at the start of a line, an unknown key)
// and reports a bad line of ~/.inputrc on the C library's standard error.
// Standard error is the program's failure line alone, and may be a file or a
// pipe whose reader is gone: while Readline reads a line, its standard error
// is this stream instead, which writes on the terminal it draws on. The bell
// is the terminal's own, from the terminal database; a terminal without one
// gets none.
char bell[16] = "\a";
std::size_t bell_length = 1;

constexpr const char* bell_capability[] = {"bl"};

void look_up_bell() {
    // A terminal the database does not know rings as a dumb one: BEL.
    if (const auto own = terminal_strings(bell_capability, bell)) bell_length = *own;
}

ssize_t write_editor_message(void* cookie, const char* bytes, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        if (bytes[i] == '\a') {
            write_for_editor(cookie, bell, bell_length);
        } else {
            write_for_editor(cookie, bytes + i, 1);
        }
    }
    return static_cast<ssize_t>(count);
}

FILE* editor_messages = nullptr;

FILE* open_editor_messages() {
    cookie_io_functions_t functions = {};
    functions.write = write_editor_message;
    FILE* stream = fopencookie(nullptr, "w", functions);
    if (stream != nullptr) static_cast<void>(setvbuf(stream, nullptr, _IOLBF, BUFSIZ));
    return stream;
}

// Readline reads the terminal's settings each time it takes the terminal (for
// each line, and after a stop): first the program waits until the terminal
// is its own, so that these are not the settings of a shell that holds it,
// and keeps them to put back on a signal that ends the program. A stop
// (Ctrl+Z) waits until the editor's mode is on.
void prepare_terminal(int meta_flag) {
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGTSTP);
    sigaddset(&signals, SIGCONT);
    sigset_t open_signals;
    sigprocmask(SIG_BLOCK, &signals, &open_signals);
    const int terminal = fileno(editor_input);
    const bool kept = keep_terminal_settings(terminal);
    if (kept) terminal_changed(kept_terminal_settings());
    rl_prep_terminal(meta_flag);
    termios set;
    if (kept && tcgetattr(terminal, &set) == 0) terminal_changed(set);
    sigprocmask(SIG_SETMASK, &open_signals, nullptr);
}

void deprepare_terminal() {
    rl_deprep_terminal();
    put_terminal_back();
}

void set_up_readline() {
    rl_instream = editor_input;
    rl_outstream = editor_output;
    rl_readline_name = "quorvane";
    rl_change_environment = 0;  // LINES and COLUMNS stay as they were
    // Settings made here come before ~/.inputrc, which can change them.
    // Tab inserts itself; completion would offer file names.
    rl_inhibit_completion = 1;
    rl_completion_entry_function = no_completion;
    // Pasted lines are taken one by one as if typed: a paste of "1", "2" and
    // "4" on three lines answers three questions, as it does without an editor.
    rl_variable_bind("enable-bracketed-paste", "off");
    rl_getc_function = read_key;
    rl_prep_term_function = prepare_terminal;
    rl_deprep_term_function = deprepare_terminal;
    // The program's own handlers put the terminal back (terminal_mode.h).
    rl_catch_signals = 0;
    look_up_bell();
    struct sigaction action = {};
    action.sa_handler = on_continue;
    sigemptyset(&action.sa_mask);
    sigaction(SIGCONT, &action, nullptr);
    catch_job_control_signal(SIGTSTP, on_stop, nullptr);
    rl_catch_sigwinch = 0;
    action.sa_handler = on_resize;
    sigaction(SIGWINCH, &action, nullptr);
    using_history();
}

// History of this run: no empty line, and no line equal to the one before it.
void remember(const char* text) {
    if (*text == '\0') return;
    const HIST_ENTRY* last = history_get(history_base + history_length - 1);
    if (last != nullptr && std::strcmp(last->line, text) == 0) return;
    add_history(text);
}

// Reads a line with the prompt; false at the end of input.
bool read_next_line() {
    continued = 0;  // a stop at the pause is no concern of the editor
    const char* prompt = take_prompt();
    // The C library's streams are variables of the program's, which may be
    // set (stderr is one; nothing else of the program writes through it).
    FILE* const errors = stderr;
    stderr = editor_messages;
    char* read = readline(prompt);
    stderr = errors;
    if (read == nullptr) return false;
    remember(read);
    line_length = std::strlen(read);
    // The line feed that Enter stands for takes the place of the closing NUL.
    read[line_length++] = '\n';
    line = read;
    line_given = 0;
    return true;
}

}  // namespace

// The editor is set up once, for the first two terminals it is given (the
// program's standard input and output).
bool line_editor_wanted(int input_fd, int output_fd) {
    if (isatty(input_fd) == 0 || isatty(output_fd) == 0) return false;
    if (editor_input == nullptr) editor_input = fdopen(input_fd, "r");
    if (editor_output == nullptr) editor_output = open_editor_output(output_fd);
    if (editor_messages == nullptr) editor_messages = open_editor_messages();
    if (editor_input == nullptr || editor_output == nullptr || editor_messages == nullptr)
        return false;  // no memory: plain reading
    if (!set_up) set_up_readline();
    set_up = true;
    return true;
}

std::size_t read_edited_line(char* buffer, std::size_t capacity) {
    if (line == nullptr) {
        if (!read_next_line()) return 0;
    } else {
        flush_output();  // the rest of a long line: the program waits for no one
    }
    const std::size_t part = std::min(capacity, line_length - line_given);
    std::memcpy(buffer, line + line_given, part);
    line_given += part;
    if (line_given == line_length) {
        std::free(line);  // Readline allocates its lines with malloc
        line = nullptr;
    }
    return part;
}
