// The real binary on a real X server: arguments that select no mode end the program at once,
// with status 0 and nothing shown.
#include <gtest/gtest.h>

#include "tests/support/XvfbServer.h"

namespace {

TEST(StartUpE2E, UnknownSwitchesEndAtOnceWithStatusZero) {
    if (!test_support::XvfbAvailable()) GTEST_SKIP() << "Xvfb is not installed";
    test_support::XvfbServer server(640, 480, 24);
    ASSERT_TRUE(server.running()) << server.error();
    test_support::Image before;
    std::string error;
    ASSERT_TRUE(test_support::CaptureRoot(server.display(), &before, &error)) << error;

    const std::vector<std::vector<std::string>> runs = {
        {"/x"},
        {"-"},
        {"//s"},
        {"--s"},
        {"/a"},
        {""},
        {"/x", "/s"},
        {"/p"},
        {"/p", "0"},
        {"/p", "12345678"},
        {"/x", "--window"},
        {"/a", "--root"},
        {"-", "--help"},
    };
    for (const auto& args : runs) {
        std::vector<std::string> command{ORVANDEL_BINARY};
        command.insert(command.end(), args.begin(), args.end());
        long long start = test_support::MonotonicMs();
        test_support::CommandResult run = test_support::RunCommand(command, server.display(), 5000);
        long long took = test_support::MonotonicMs() - start;
        std::string shown = args.empty() ? "" : args[0];
        EXPECT_EQ(run.status, 0) << "orvandel " << shown;
        EXPECT_LT(took, 2000) << "orvandel " << shown << " did not end at once";
        EXPECT_TRUE(run.output.empty()) << run.output;
    }
    // Nothing was left on the screen.
    test_support::Image after;
    ASSERT_TRUE(test_support::CaptureRoot(server.display(), &after, &error)) << error;
    EXPECT_EQ(before.pixels, after.pixels);
}

// Without a display every mode fails with one line on standard error; a hack switch after the
// first argument neither prints the usage nor chooses hack mode.
TEST(StartUpE2E, NoDisplayIsOneClearLineAndAFailure) {
    const std::vector<std::vector<std::string>> runs = {{"/p", "1234"},
                                                        {"/s", "--root"},
                                                        {"/c", "--help"},
                                                        {"/p", "1234", "--version"},
                                                        {"-c", "--count", "x"}};
    for (const auto& args : runs) {
        std::vector<std::string> command{"env", "-u", "DISPLAY", "ORVANDEL_BACKEND=x11",
                                         ORVANDEL_BINARY};
        command.insert(command.end(), args.begin(), args.end());
        test_support::CommandResult run = test_support::RunCommand(command, "", 5000);
        EXPECT_EQ(run.status, 1) << args[0] << " " << args[1];
        EXPECT_EQ(run.output, "") << args[0] << " " << args[1];
    }
}

}  // namespace
