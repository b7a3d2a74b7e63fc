// The line editor at a POSIX terminal: GNU Readline with an in-memory history.
#include "line_editor.h"

#include <readline/history.h>
#include <readline/readline.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "console_stream.h"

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

// After Ctrl+Z and fg (or any stop and continue) the shell has written on the
// screen: the prompt and the line are drawn again on a line of their own.
volatile sig_atomic_t continued = 0;

void on_continue(int /*signal_number*/) { continued = 1; }

// Reads one key for the editor. First Readline acts on the signals it caught
// (Ctrl+Z stops here, with the terminal restored; a resize redraws; Ctrl+C
// ends the program), then a continue redraws. A continue while the read waits
// interrupts it (the handler does not restart it), which comes back here.
int read_key(FILE* stream) {
    for (;;) {
        rl_check_signals();
        if (continued != 0) {
            continued = 0;
            // After a stop it could not catch (kill -STOP) a shell may have put
            // back its own settings: the editor's again, as after Ctrl+Z.
            rl_cleanup_after_signal();
            rl_reset_after_signal();
            rl_forced_update_display();
        }
        unsigned char key = 0;
        const ssize_t got = read(fileno(stream), &key, 1);
        if (got == 1) return key;
        if (got == 0 || errno != EINTR) return EOF;
    }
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
    struct sigaction action = {};
    action.sa_handler = on_continue;
    sigemptyset(&action.sa_mask);
    sigaction(SIGCONT, &action, nullptr);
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
    char* read = readline(take_prompt());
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
    if (editor_output == nullptr) editor_output = fdopen(output_fd, "w");
    if (editor_input == nullptr || editor_output == nullptr) return false;  // no memory: plain reading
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
