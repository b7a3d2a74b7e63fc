// Runs a Windows program at this console with its standard input from a file,
// as a shell that outlives Ctrl+C starts it, and says afterwards what the
// console's input mode was before and after and how the program ended:
//
//     console mode before: 0x1f7, after: 0x1f7; exit status: 0xc000013a
//
// A program that changes the console's mode and ends without putting it back
// leaves the shell's next line without echo or line editing; this is how a
// check at the console sees that. Built with MinGW-w64 by the checks that use
// it (tools/platforms/wine_console_check, tools/platforms/windows32_machine).
//
// Usage: console_mode_witness PROGRAM INPUT_FILE
#include <windows.h>

#include <cstdio>
#include <string>

namespace {

// Ctrl+C and Ctrl+Break reach every program at the console: the program's own
// end as they would, and this one stays to report.
BOOL WINAPI stay(DWORD /*event*/) { return TRUE; }

DWORD console_mode() {
    const HANDLE console = CreateFileW(L"CONIN$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                       nullptr, OPEN_EXISTING, 0, nullptr);
    DWORD mode = 0;
    if (console == INVALID_HANDLE_VALUE || GetConsoleMode(console, &mode) == 0) {
        std::fprintf(stderr, "console_mode_witness: no console to read the mode of\n");
        std::exit(3);
    }
    CloseHandle(console);
    return mode;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: console_mode_witness PROGRAM INPUT_FILE\n");
        return 2;
    }
    SetConsoleCtrlHandler(stay, TRUE);
    SECURITY_ATTRIBUTES inherited = {sizeof inherited, nullptr, TRUE};
    const HANDLE input = CreateFileA(argv[2], GENERIC_READ, FILE_SHARE_READ, &inherited, OPEN_EXISTING, 0, nullptr);
    if (input == INVALID_HANDLE_VALUE) {
        std::fprintf(stderr, "console_mode_witness: cannot open %s\n", argv[2]);
        return 2;
    }
    const DWORD before = console_mode();
    STARTUPINFOA start = {};
    start.cb = sizeof start;
    start.dwFlags = STARTF_USESTDHANDLES;
    start.hStdInput = input;
    start.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
    start.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    PROCESS_INFORMATION started = {};
    std::string command = std::string("\"") + argv[1] + "\"";
    if (CreateProcessA(argv[1], command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &start, &started) == 0) {
        std::fprintf(stderr, "console_mode_witness: cannot start %s (error %lu)\n", argv[1], GetLastError());
        return 2;
    }
    WaitForSingleObject(started.hProcess, INFINITE);
    DWORD status = 0;
    GetExitCodeProcess(started.hProcess, &status);
    const DWORD after = console_mode();
    std::printf("console mode before: 0x%lx, after: 0x%lx; exit status: 0x%lx\n", before, after, status);
    return 0;
}
