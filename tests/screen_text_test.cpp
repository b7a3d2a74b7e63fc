// The shell tools' reading of the program's texts (tools/platforms/screen_text)
// against the texts the program is compiled with: a text the tool reads
// otherwise, or a header whose shape it can no longer read, fails here
// rather than in a root-only stage.
#include <gtest/gtest.h>

#include <cstddef>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "case_name.h"
#include "run_program.h"
#include "screen_texts.h"

namespace {

const std::string screen_text_tool = QUORVANE_SOURCE_DIR "/tools/platforms/screen_text";

// The text as the tool prints it; the failure names the text.
testing::AssertionResult tool_reads(const std::string& name, std::string_view wanted) {
    // The empty input puts the tool's standard input at its end at once, so it cannot wait there
    // for more.
    const program_run run = run_command({screen_text_tool, name}, "");
    // The comparison is byte for byte: a newline the tool added after the text would fail it.
    if (run.status == 0 && run.output == wanted) return testing::AssertionSuccess();
    return testing::AssertionFailure() << name << ": the tool printed " << visible(run.output) << " (status "
                                       << run.status << ", errors " << visible(run.errors) << "), not "
                                       << visible(wanted);
}

TEST(screen_text_tool, reads_each_text_as_the_program_has_it) {
    // Each text is held as a string so that the rule length fits the same table: it is compared as
    // decimal digits, 17 as "17".
    const struct {
        const char* name;
        std::string text;
    } texts[] = {
        {"menu_bar", std::string(menu_bar)},
        {"main_menu_title", std::string(main_menu_title)},
        {"quit_menu_line", std::string(quit_menu_line)},
        {"selection_prompt", std::string(selection_prompt)},
        {"invalid_selection", std::string(invalid_selection)},
        {"not_a_number", std::string(not_a_number)},
        {"pause_line", std::string(pause_line)},
        {"main_menu_rule_length", std::to_string(main_menu_rule_length)},
    };
    // EXPECT rather than ASSERT, so one run names each text that differs.
    for (const auto& text : texts) EXPECT_TRUE(tool_reads(text.name, text.text));
}

// The tool's list gives one name a line, and the name at place i is checked against entry i of the
// table. Two screens listed in swapped order therefore fail on their texts, though both names
// exist.
TEST(screen_text_tool, reads_every_calculation_screen_in_the_menu_order) {
    const program_run listed = run_command({screen_text_tool, "--screens"}, "");
    ASSERT_EQ(listed.status, 0) << visible(listed.errors);
    std::vector<std::string> names;
    std::istringstream lines(listed.output);
    for (std::string name; std::getline(lines, name);) names.push_back(name);
    // This must stop the test on a mismatch: the loop below runs over the names but also indexes
    // the table, and a longer list would run past its end.
    ASSERT_EQ(names.size(), calculation_screen_texts.size()) << visible(listed.output);
    for (std::size_t i = 0; i < names.size(); ++i) {
        const calculation_texts& screen = calculation_screen_texts[i];
        const std::string& name = names[i];
        EXPECT_TRUE(tool_reads(name + ".menu_line", screen.menu_line));
        EXPECT_TRUE(tool_reads(name + ".title", screen.title));
        EXPECT_TRUE(tool_reads(name + ".rule_length", std::to_string(screen.rule_length)));
        EXPECT_TRUE(tool_reads(name + ".prompts.0", screen.prompts[0]));
        // For a screen whose second prompt is empty, the tool has to print nothing and still exit
        // with 0.
        EXPECT_TRUE(tool_reads(name + ".prompts.1", screen.prompts[1]));
        EXPECT_TRUE(tool_reads(name + ".label", screen.label));
    }
}

TEST(screen_text_tool, fails_on_a_name_the_header_does_not_hold) {
    // One name is unknown as a whole, one has an unknown field, and one has an unknown screen
    // before a field name used above.
    for (const char* name : {"no_such_text", "circle_area_text.no_such_field", "no_such_screen.label"}) {
        const program_run run = run_command({screen_text_tool, name}, "");
        // Exactly 1 is wanted, so a tool ended by a signal or hung, which gives -1, does not pass
        // for one that refused the name.
        EXPECT_EQ(run.status, 1) << name;
        EXPECT_EQ(run.output, "") << name;
        EXPECT_NE(run.errors, "") << name;
    }
}

}  // namespace
