// The frame count file for measuring tools: the count starts at zero, each frame adds one and
// is in the file at once (it is read while the program runs), and without the variable no file
// is made.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "platform/backend/FrameCountFile.h"
#include "tests/support/TestSupport.h"

namespace {

std::uint64_t ReadCount(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::uint64_t count = ~std::uint64_t(0);
    in.read(reinterpret_cast<char*>(&count), sizeof count);
    return in.gcount() == sizeof count ? count : ~std::uint64_t(0);
}

class FrameCountFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_path = (std::filesystem::temp_directory_path() /
                  ("frames-" + std::to_string(::getpid()) + ".count"))
                     .string();
        std::ofstream(m_path) << "an older, longer file";
    }
    void TearDown() override {
        test_support::UnsetEnvironment("ORVANDEL_FRAME_COUNT_FILE");
        std::filesystem::remove(m_path);
    }
    std::string m_path;
};

TEST_F(FrameCountFileTest, CountsIntoTheNamedFileAsFramesGo) {
    test_support::SetEnvironment("ORVANDEL_FRAME_COUNT_FILE", m_path.c_str(), 1);
    backend::FrameCountFile frames;
    EXPECT_EQ(std::filesystem::file_size(m_path), 8u);
    EXPECT_EQ(ReadCount(m_path), 0u);
    for (int i = 0; i < 3; ++i) frames.Count();
    EXPECT_EQ(ReadCount(m_path), 3u);
    frames.Count();
    EXPECT_EQ(ReadCount(m_path), 4u);
}

TEST_F(FrameCountFileTest, WithoutTheVariableNothingIsCounted) {
    std::filesystem::remove(m_path);
    test_support::UnsetEnvironment("ORVANDEL_FRAME_COUNT_FILE");
    backend::FrameCountFile frames;
    frames.Count();
    EXPECT_FALSE(std::filesystem::exists(m_path));
}

}  // namespace
