#include "platform/win/registry/RegistryFileReader.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <optional>

namespace win::registry {

namespace {

RegistryFileState Classify(const struct stat& info) {
    if (!S_ISREG(info.st_mode) || info.st_size < 0 ||
        std::uint64_t(info.st_size) > kMaxRegistryFileBytes)
        return RegistryFileState::Unreadable;
    return RegistryFileState::Present;
}

class Descriptor {
public:
    explicit Descriptor(int fd) : m_fd(fd) {}
    ~Descriptor() {
        if (m_fd >= 0) close(m_fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return m_fd; }

private:
    int m_fd;
};

}  // namespace

RegistryFileState StatRegistryFile(const std::string& path, RegistryFileIdentity* identity) {
    struct stat info {};
    if (stat(path.c_str(), &info) != 0) {
        return errno == ENOENT || errno == ENOTDIR ? RegistryFileState::Missing
                                                   : RegistryFileState::Unreadable;
    }
    *identity = RegistryFileIdentity::Of(info);
    return Classify(info);
}

RegistryFileContents ReadRegistryFile(const std::string& path) {
    RegistryFileContents contents;
    const Descriptor fd(open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (fd.get() < 0) {
        contents.state = errno == ENOENT || errno == ENOTDIR ? RegistryFileState::Missing
                                                             : RegistryFileState::Unreadable;
        return contents;
    }
    struct stat info {};
    contents.state = fstat(fd.get(), &info) == 0 ? Classify(info) : RegistryFileState::Unreadable;
    if (contents.state != RegistryFileState::Present) return contents;
    contents.identity = RegistryFileIdentity::Of(info);

    // One byte more than the cap tells a file that grew past it since the fstat.
    std::string bytes;
    bytes.resize(std::size_t(info.st_size) + 1);
    std::size_t done = 0;
    for (;;) {
        if (done == bytes.size()) {
            if (bytes.size() > kMaxRegistryFileBytes) {
                contents.state = RegistryFileState::Unreadable;
                return contents;
            }
            bytes.resize(std::min(bytes.size() * 2, kMaxRegistryFileBytes + 1));
        }
        const ssize_t n = read(fd.get(), bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            contents.state = RegistryFileState::Unreadable;
            return contents;
        }
        if (n == 0) break;
        done += std::size_t(n);
    }
    bytes.resize(done);

    struct stat after {};
    contents.stable = fstat(fd.get(), &after) == 0 &&
                      RegistryFileIdentity::Of(after) == contents.identity &&
                      std::int64_t(done) == contents.identity.size;
    std::optional<std::string> text = DecodeRegistryText(bytes, &contents.encoding);
    if (!text) {
        contents.state = RegistryFileState::Unreadable;
        return contents;
    }
    contents.text = std::move(*text);
    return contents;
}

}  // namespace win::registry
