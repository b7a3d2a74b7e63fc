// Terminals of a test's own: entries of the terminal database, compiled with
// tic into a temporary folder that TERMINFO names for as long as the object
// lives. The folder goes with the object, whether the test passed or failed,
// and each object has a folder of its own, as several runs of the suite may
// go on at once.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

class terminfo_entries {
public:
    // The entries in the database's source form, as tic reads them.
    explicit terminfo_entries(const std::string& source);
    ~terminfo_entries();
    terminfo_entries(const terminfo_entries&) = delete;
    terminfo_entries& operator=(const terminfo_entries&) = delete;

    // Whether tic compiled them; the failure says why not.
    [[nodiscard]] testing::AssertionResult made() const;
    [[nodiscard]] const std::filesystem::path& folder() const { return folder_; }

private:
    std::filesystem::path folder_;
    std::string failure_;
};
