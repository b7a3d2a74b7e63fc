// Clearing and pausing on Windows: the command interpreter does both.
//
// The interpreter writes straight to the console, so whatever the program has
// written waits no longer: it is flushed before every command. Its results
// are ignored; when it cannot be run the console is neither cleared nor paused
// and the program goes on.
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
