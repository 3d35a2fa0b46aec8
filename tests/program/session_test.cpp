// The built program, driven over pipes as a user or a script would drive it.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "child.hpp"
#include "sessions.hpp"

namespace {

using namespace sessions;

// The program under test: MENU_PROGRAM from the environment (CI names the packaged one), else
// the one built here.
const std::string program = [] {
  // NOLINTNEXTLINE(concurrency-mt-unsafe): read before any thread starts
  const char* const chosen = std::getenv("MENU_PROGRAM");
  return std::string(chosen != nullptr ? chosen : MENU_PROGRAM);
}();

class Sessions : public testing::TestWithParam<Session> {};

TEST_P(Sessions, ByteForByte) {
  const Session& session = GetParam();
  Child child({program});
  child.send(session.input);  // may stop short: the program need not read it all
  const int status = child.finish();
  EXPECT_EQ(child.output(), session.output);
  EXPECT_EQ(status, session.status);
}

INSTANTIATE_TEST_SUITE_P(, Sessions, testing::ValuesIn(all()),
                         [](const auto& test) { return test.param.name; });

// The sessions that end with their input.
std::vector<Session> ended_by_input() {
  std::vector<Session> ended;
  std::ranges::copy_if(all(), std::back_inserter(ended), [](const Session& session) {
    return session.output.ends_with(input_ended);
  });
  return ended;
}

// A read error ends the dialogue at any prompt as the end of input does, but never as a
// success.
class ReadErrors : public testing::TestWithParam<Session> {};

TEST_P(ReadErrors, StatusOne) {
  const Session& session = GetParam();
  Child child({program}, {.input_fails_at_end = true});
  child.send(session.input);
  const int status = child.finish();
  EXPECT_EQ(child.output(), session.output);
  EXPECT_EQ(status, 1);
}

INSTANTIATE_TEST_SUITE_P(, ReadErrors, testing::ValuesIn(ended_by_input()),
                         [](const auto& test) { return test.param.name; });

TEST(UnreadableInput, DirectoryOrClosedEndsWithStatusOne) {
  for (const std::string redirection : {"< /", "<&-"}) {
    SCOPED_TRACE(redirection);
    Child child({"/bin/sh", "-c", R"(exec "$0" )" + redirection, program});
    EXPECT_EQ(child.finish(), 1);
    EXPECT_EQ(child.output(), dialogue({input_ended}));
  }
}

// Each answer is written only once its prompt has arrived, so a prompt held back in a buffer
// makes the wait run out.
TEST(Pipes, EveryPromptArrivesBeforeItsAnswerIsRead) {
  Child child({program});
  const std::vector<std::pair<std::string, std::string>> steps = {
      {menu, "2\n"},
      {ask_push, "7\n"},
      {pushed + menu, "1\n"},
      {ask_position, "0\n"},
      {ask_value, "9\n"},
      {updated + menu, "3\n"},
      {popped + menu, "3\n"},
      {error("StackVector is empty") + menu, "4\n"},
      {listing("") + menu, "8\n"},
      {invalid + menu, "5\n"},
  };
  for (const auto& [prompt, answer] : steps) {
    ASSERT_TRUE(child.await(prompt)) << "still waiting for " << prompt << "\nafter\n"
                                     << child.output();
    ASSERT_TRUE(child.send(answer));
  }
  EXPECT_EQ(child.finish(), 0);
  EXPECT_TRUE(child.output().ends_with(menu + bye));
}

TEST(Pipes, InputAfterTheExitChoiceStaysUnread) {
  // The shell hands the same pipe to cat once the program has ended.
  Child child({"/bin/sh", "-c", "\"$0\"; exec cat", program});
  child.send("4\n5\nleft for the next reader\n");
  EXPECT_EQ(child.finish(), 0);
  EXPECT_EQ(child.output(), dialogue({listing(""), bye}) + "left for the next reader\n");
}

// The extraction reads one character past the number to see that it has ended; that one
// character is all the program takes beyond the 5, whatever it is.
TEST(Pipes, OnlyTheCharacterThatEndsTheExitChoiceIsRead) {
  using namespace std::string_literals;
  for (const std::string& end : {" "s, "x"s, "-"s, "\0"s}) {
    SCOPED_TRACE(testing::PrintToString(end));
    Child child({"/bin/sh", "-c", "\"$0\"; exec cat", program});
    child.send("+05" + end + "left");
    EXPECT_EQ(child.finish(), 0);
    EXPECT_EQ(child.output(), dialogue({bye}) + "left");
  }
}

// Like `program | head -c 100` with endless input: the program must end by itself.
TEST(Pipes, EndsWhenItsOutputIsClosed) {
  for (const bool ignore_sigpipe : {false, true}) {
    SCOPED_TRACE(ignore_sigpipe ? "SIGPIPE ignored" : "SIGPIPE as usual");
    Child child({program}, {.ignore_sigpipe = ignore_sigpipe});
    ASSERT_TRUE(child.close_output_after(100));
    const std::string endless = repeat("4\n", 4096);
    while (child.send(endless)) {
    }
    // Without SIGPIPE the failed write is noticed and the program gives up with status 1.
    EXPECT_EQ(child.finish(), ignore_sigpipe ? 1 : 128 + SIGPIPE);
    const std::string expected = dialogue({listing(""), listing("")});
    EXPECT_EQ(child.output().substr(0, 100), expected.substr(0, 100));
  }
}

// Whatever ends the dialogue, it is no success once the last message cannot be written, and
// standard error stays unwritten.
TEST(Pipes, LostLastMessageIsAFailure) {
  // Named after this process, so that test runs at the same time do not share it.
  const std::string errors = testing::TempDir() + "session_test_errors_" + std::to_string(getpid());
  for (const std::string input : {"5\n", ""}) {
    SCOPED_TRACE(input.empty() ? "end of input" : "exit choice");
    std::filesystem::remove(errors);
    Child child({"/bin/sh", "-c", R"(exec "$0" 2>"$1")", program, errors},
                {.ignore_sigpipe = true});
    ASSERT_TRUE(child.close_output_after(menu.size()));
    child.send(input);
    EXPECT_EQ(child.finish(), 1);
    EXPECT_EQ(child.output(), menu);
    EXPECT_TRUE(std::filesystem::exists(errors));
    EXPECT_EQ(std::filesystem::file_size(errors), 0);
  }
  std::filesystem::remove(errors);
}

}  // namespace
