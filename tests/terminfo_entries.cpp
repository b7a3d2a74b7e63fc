/*
 * The constructor compiles the entries and points TERMINFO at them, storing a failure of mkdtemp
 * or tic as text for made() to report.
 */
#include "terminfo_entries.h"

#include <cstdlib>
#include <fstream>
#include <system_error>

terminfo_entries::terminfo_entries(const std::string& source) {
    std::string name = (std::filesystem::temp_directory_path() / "quorvane-terminfo-XXXXXX").string();
    // mkdtemp replaces the six X's in place, so name then holds the real path.
    if (mkdtemp(name.data()) == nullptr) {
        failure_ = "no temporary folder: " + name;
        return;
    }
    folder_ = name;
    const std::filesystem::path source_file = folder_ / "entries.src";
    // The unnamed stream closes at the semicolon, flushing the source before tic reads it.
    std::ofstream(source_file) << source;
    const std::string command = "tic -x -o '" + folder_.string() + "' '" + source_file.string() + "'";
    if (std::system(command.c_str()) != 0) failure_ = "tic failed: " + command;
    setenv("TERMINFO", folder_.c_str(), 1);
}

terminfo_entries::~terminfo_entries() {
    unsetenv("TERMINFO");
    std::error_code ignored;
    // An empty folder_ means mkdtemp failed; the error_code overload reports removal errors
    // without throwing from the destructor.
    if (!folder_.empty()) std::filesystem::remove_all(folder_, ignored);
}

testing::AssertionResult terminfo_entries::made() const {
    if (failure_.empty()) return testing::AssertionSuccess();
    return testing::AssertionFailure() << failure_;
}
