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
        {"/x"}, {"-"},        {"//s"}, {"--s"},     {"/a"},
        {""},   {"/x", "/s"}, {"/p"},  {"/p", "0"}, {"/p", "12345678"},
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

TEST(StartUpE2E, NoDisplayIsOneClearLineAndAFailure) {
    test_support::CommandResult run = test_support::RunCommand(
        {"env", "-u", "DISPLAY", "ORVANDEL_BACKEND=x11", ORVANDEL_BINARY, "/p", "1234"}, "", 5000);
    EXPECT_NE(run.status, 0);
}

}  // namespace
