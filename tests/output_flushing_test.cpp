// When the output is written: not at each line end, but as soon as the
// program would wait for input, and at its end.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "case_name.h"
#include "console_fixture.h"
#include "console_stream.h"
#include "quorvane.h"
#include "run_program.h"
#include "transcript.h"

namespace {

using namespace std::chrono_literals;

TEST(output, waits_in_the_buffer_while_input_is_at_hand) {
    console_fixture console("1\n2\n");
    write_line("menu");
    EXPECT_EQ(console.written(), "");
    EXPECT_EQ(read_selection(), '1');  // the input buffer was empty: out it goes
    EXPECT_EQ(console.written(), "menu\n");
    write_prompt("radius->");
    EXPECT_EQ(read_number(), 2.0F);  // "\n2\n" was at hand
    write_line("area");
    EXPECT_EQ(console.written(), "menu\n");
    EXPECT_EQ(read_selection(), std::nullopt);  // the buffer ran empty
    EXPECT_EQ(console.written(), "menu\nradius->area\n");
}

TEST(output, reaches_a_reader_on_a_pipe_before_the_program_waits) {
    running_program program;
    ASSERT_TRUE(program.wait_for_output_ending(quit_line_text + "\n\n" + selection_prompt_text, 5s));
    program.type("1\n");
    ASSERT_TRUE(program.wait_for_output_ending("\n" + radius_prompt, 5s));
    program.type("2\n");
    ASSERT_TRUE(program.wait_for_output_ending("\n" + selection_prompt_text, 5s));
    EXPECT_TRUE(
        holds(program.output(), radius_prompt + circle_label + "12.5664\n" + pause_in_pipe + "\f" + main_title + "\n"));
    const std::string before_the_end = program.output();
    EXPECT_EQ(program.finish(), 0);
    EXPECT_EQ(program.output(), before_the_end + "\n");  // the end of input adds its line end
}

}  // namespace
