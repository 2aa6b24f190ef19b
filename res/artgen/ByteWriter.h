// Little-endian serialisation of the binary file formats the artwork is written in.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace artgen {

class ByteWriter {
public:
    void U8(std::uint32_t v) { m_bytes.push_back(std::uint8_t(v)); }
    void U16(std::uint32_t v) {
        U8(v);
        U8(v >> 8);
    }
    void U32(std::uint32_t v) {
        U16(v);
        U16(v >> 16);
    }
    void Append(const std::vector<std::uint8_t>& bytes) {
        m_bytes.insert(m_bytes.end(), bytes.begin(), bytes.end());
    }
    const std::vector<std::uint8_t>& Bytes() const { return m_bytes; }
    std::size_t Size() const { return m_bytes.size(); }

private:
    std::vector<std::uint8_t> m_bytes;
};

// Writes `bytes` to `path`, replacing it; throws on failure so that the build stops.
void WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes);

}  // namespace artgen
