// Clearing and pausing on Windows: the command interpreter does both.
//
// Every text written before a command has been flushed already (a line end or
// a read flushes), and the flush here makes sure of it: the interpreter writes
// straight to the console. Its results are ignored; when it cannot be run the
// console is neither cleared nor paused and the program goes on.
#include <cstdlib>

#include "console_stream.h"
#include "quorvane.h"

namespace {

void run_command(const char* command) {
    flush_output();
    // The command interpreter is what clears and pauses on this platform.
    static_cast<void>(std::system(command));  // NOLINT(cert-env33-c)
}

}  // namespace

void clear_screen() { run_command("cls"); }

void pause_and_clear() {
    run_command("pause");
    run_command("cls");
}
