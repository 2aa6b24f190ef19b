// The text of a registry export file (`Windows Registry Editor Version 5.00`) held as sections of
// value lines. Everything the program does not change is kept exactly as it was read, so a save
// writes unknown keys, values, comments and line endings back byte for byte.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/backend/SettingsStore.h"
#include "platform/win/WinTypes.h"

namespace win::registry {

// One value's registry type and raw data bytes (REG_DWORD data is 4 little-endian bytes, REG_SZ
// data is the text with its terminating NUL).
using RegistryValue = backend::StoredValue;

class RegistryDocument {
public:
    // A document with the header line only.
    RegistryDocument();

    // Nothing when the text is not a well-formed export: a wrong header, a line that is neither a
    // section, a value, a comment nor blank, bad hex or dword data, a bad string escape, or a hex
    // continuation that runs off the end.
    static std::optional<RegistryDocument> Parse(std::string_view text);

    std::string Format() const;

    // Key paths are full ("HKEY_CURRENT_USER\Software\..."); names compare case-insensitively. A
    // key exists when it has a section or when a section lies below it.
    bool HasKey(std::string_view keyPath) const;

    // Adds an empty section for the key unless it exists; true when the document changed. The new
    // section goes after the last section of its parent's subtree, so the file stays in tree order.
    bool AddKey(std::string_view keyPath);

    // An empty name is the key's default value (`@`). When a key or value occurs more than once,
    // the last occurrence counts, as when such a file is imported.
    const RegistryValue* FindValue(std::string_view keyPath, std::string_view name) const;

    // Replaces the value's line(s) in place, or adds them after the key's last value; adds the
    // key's section when it has none.
    void SetValue(std::string_view keyPath, std::string_view name, const RegistryValue& value);

private:
    // A value line (with its continuation lines) or a run of comment and blank lines, kept as
    // read.
    struct Entry {
        std::string raw;  // Verbatim text including the line ending(s).
        bool isValue = false;
        std::string name;
        RegistryValue value;

        // Comment and blank lines.
        static Entry Line(std::string raw) { return Entry{std::move(raw), false, {}, {}}; }
    };
    struct Section {
        std::string raw;  // The "[...]" line as read, with its line ending.
        std::string path;
        std::vector<Entry> entries;
    };

    Section* FindSection(std::string_view keyPath);
    const Section* FindSection(std::string_view keyPath) const;
    std::string CanonicalPath(std::string_view keyPath) const;
    Section& InsertSection(std::string_view keyPath);
    std::string FormatValueLine(std::string_view name, const RegistryValue& value) const;

    // The header line (as `raw`) and the blank and comment lines before the first section.
    Section m_preamble;
    std::vector<Section> m_sections;
    std::string m_eol = "\n";
};

}  // namespace win::registry
