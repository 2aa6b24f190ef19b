// A count of the frames a backend has presented, kept for measuring tools in a file that the
// environment names (ORVANDEL_FRAME_COUNT_FILE): eight bytes, a native-endian count, written
// through a shared mapping so that counting costs one store a frame and no system call. Without
// the variable, or when the file cannot be made, nothing is counted.
#pragma once

#include <cstdint>

namespace backend {

class FrameCountFile {
public:
    FrameCountFile();  // opens the file the environment names, if any, and sets it to 0
    ~FrameCountFile();
    FrameCountFile(const FrameCountFile&) = delete;
    FrameCountFile& operator=(const FrameCountFile&) = delete;

    void Count() {
        if (m_count != nullptr) ++*m_count;
    }

private:
    std::uint64_t* m_count = nullptr;
};

}  // namespace backend
