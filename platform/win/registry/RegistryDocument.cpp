#include "platform/win/registry/RegistryDocument.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "platform/win/WinReg.h"

namespace win::registry {

namespace {

constexpr std::string_view kHeader = "Windows Registry Editor Version 5.00";
constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

char FoldCase(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return FoldCase(x) == FoldCase(y);
           });
}

// True when `path` is `key` itself or a key below it.
bool IsAtOrBelow(std::string_view path, std::string_view key) {
    if (path.size() < key.size() || !EqualsIgnoringCase(path.substr(0, key.size()), key)) {
        return false;
    }
    return path.size() == key.size() || path[key.size()] == '\\';
}

std::string_view ParentOf(std::string_view path) {
    const std::size_t cut = path.rfind('\\');
    return cut == std::string_view::npos ? std::string_view() : path.substr(0, cut);
}

std::vector<std::string_view> SplitPath(std::string_view path) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t cut = path.find('\\', start);
        parts.push_back(path.substr(start, cut == std::string_view::npos ? cut : cut - start));
        if (cut == std::string_view::npos) {
            return parts;
        }
        start = cut + 1;
    }
}

bool IsSpace(char c) { return c == ' ' || c == '\t'; }

std::string_view TrimLeft(std::string_view s) {
    while (!s.empty() && IsSpace(s.front())) {
        s.remove_prefix(1);
    }
    return s;
}

std::string_view TrimRight(std::string_view s) {
    while (!s.empty() && IsSpace(s.back())) {
        s.remove_suffix(1);
    }
    return s;
}

std::string_view Trim(std::string_view s) { return TrimRight(TrimLeft(s)); }

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Parses 1 to `maxDigits` hex digits making up all of `s`.
std::optional<DWORD> ParseHexNumber(std::string_view s, std::size_t maxDigits) {
    if (s.empty() || s.size() > maxDigits) {
        return std::nullopt;
    }
    DWORD value = 0;
    for (char c : s) {
        const int digit = HexDigit(c);
        if (digit < 0) {
            return std::nullopt;
        }
        value = (value << 4) | DWORD(digit);
    }
    return value;
}

// Comma-separated bytes of two (or one) hex digits; an empty list is no bytes.
std::optional<std::vector<BYTE>> ParseHexList(std::string_view s) {
    std::vector<BYTE> bytes;
    s = Trim(s);
    if (s.empty()) {
        return bytes;
    }
    std::size_t start = 0;
    while (true) {
        const std::size_t cut = s.find(',', start);
        const std::string_view token =
            Trim(s.substr(start, cut == std::string_view::npos ? cut : cut - start));
        const std::optional<DWORD> byte = ParseHexNumber(token, 2);
        if (!byte) {
            return std::nullopt;
        }
        bytes.push_back(BYTE(*byte));
        if (cut == std::string_view::npos) {
            return bytes;
        }
        start = cut + 1;
    }
}

// Reads a quoted string at the start of `s` (which begins with the opening quote), undoing the
// format's two escapes, and returns the text after the closing quote through `rest`.
std::optional<std::string> ParseQuoted(std::string_view s, std::string_view* rest) {
    std::string text;
    for (std::size_t i = 1; i < s.size(); ++i) {
        const char c = s[i];
        if (c == '"') {
            *rest = s.substr(i + 1);
            return text;
        }
        if (c == '\\') {
            if (i + 1 == s.size() || (s[i + 1] != '\\' && s[i + 1] != '"')) {
                return std::nullopt;
            }
            text += s[++i];
            continue;
        }
        text += c;
    }
    return std::nullopt;
}

std::string Quote(std::string_view text) {
    std::string quoted = "\"";
    for (char c : text) {
        if (c == '\\' || c == '"') {
            quoted += '\\';
        }
        quoted += c;
    }
    return quoted + '"';
}

// Parses what follows "name=" on a value line, the continuation lines already joined.
std::optional<RegistryValue> ParseData(std::string_view data) {
    RegistryValue value;
    if (data.starts_with('"')) {
        std::string_view rest;
        std::optional<std::string> text = ParseQuoted(data, &rest);
        if (!text || !Trim(rest).empty()) {
            return std::nullopt;
        }
        value.type = REG_SZ;
        value.data.assign(text->begin(), text->end());
        value.data.push_back(0);
        return value;
    }
    data = TrimRight(data);
    if (data.size() >= 6 && EqualsIgnoringCase(data.substr(0, 6), "dword:")) {
        const std::optional<DWORD> number = ParseHexNumber(data.substr(6), 8);
        if (!number) {
            return std::nullopt;
        }
        value.type = REG_DWORD;
        for (int shift = 0; shift < 32; shift += 8) {
            value.data.push_back(BYTE(*number >> shift));
        }
        return value;
    }
    if (data.size() < 4 || !EqualsIgnoringCase(data.substr(0, 3), "hex")) {
        return std::nullopt;
    }
    std::string_view list;
    if (data[3] == ':') {
        value.type = REG_BINARY;
        list = data.substr(4);
    } else if (data[3] == '(') {
        const std::size_t close = data.find("):", 4);
        if (close == std::string_view::npos) {
            return std::nullopt;
        }
        const std::optional<DWORD> type = ParseHexNumber(data.substr(4, close - 4), 8);
        if (!type) {
            return std::nullopt;
        }
        value.type = *type;
        list = data.substr(close + 2);
    } else {
        return std::nullopt;
    }
    std::optional<std::vector<BYTE>> bytes = ParseHexList(list);
    if (!bytes) {
        return std::nullopt;
    }
    value.data = std::move(*bytes);
    return value;
}

// A string value is written as quoted text only when it reads back as the same bytes and keeps
// to one line; anything else is written as hex(1).
bool IsPlainString(const std::vector<BYTE>& data) {
    if (data.empty() || data.back() != 0) {
        return false;
    }
    return std::none_of(data.begin(), data.end() - 1, [](BYTE b) { return b < 0x20 && b != '\t'; });
}

// True when the last line of `raw` (one or more lines as read) holds nothing but blanks.
bool EndsWithBlankLine(std::string_view raw) {
    if (raw.ends_with('\n')) raw.remove_suffix(1);
    const std::size_t cut = raw.rfind('\n');
    if (cut != std::string_view::npos) raw.remove_prefix(cut + 1);
    return std::all_of(raw.begin(), raw.end(), [](char c) { return IsSpace(c) || c == '\r'; });
}

}  // namespace

RegistryDocument::RegistryDocument() {
    m_preamble.raw = std::string(kHeader) + m_eol;
    m_preamble.entries.push_back(Entry::Line(m_eol));
}

std::optional<RegistryDocument> RegistryDocument::Parse(std::string_view text) {
    // Each line keeps its ending so that the parts can be written back unchanged. Lines are taken
    // from the text one at a time, and a run of blank and comment lines is kept as one entry, so
    // that what parsing holds grows with what the file says rather than with its count of lines.
    std::size_t next = 0;
    auto takeLine = [&text, &next]() {
        const std::size_t start = next;
        const std::size_t end = text.find('\n', start);
        next = end == std::string_view::npos ? text.size() : end + 1;
        return text.substr(start, next - start);
    };
    auto content = [](std::string_view line) {
        if (line.ends_with('\n')) line.remove_suffix(1);
        if (line.ends_with('\r')) line.remove_suffix(1);
        return line;
    };

    if (text.empty()) {
        return std::nullopt;
    }
    const std::string_view first = takeLine();
    std::string_view header = content(first);
    if (header.starts_with(kUtf8Bom)) {
        header.remove_prefix(kUtf8Bom.size());
    }
    if (header != kHeader) {
        return std::nullopt;
    }

    RegistryDocument doc;
    doc.m_eol = first.ends_with("\r\n") ? "\r\n" : "\n";
    doc.m_preamble = Section{std::string(first), {}, {}};
    Section* current = &doc.m_preamble;

    // The blank and comment lines read since the last value or section line.
    std::size_t runStart = next;
    auto endRun = [&](std::size_t runEnd) {
        if (runEnd > runStart) {
            current->entries.push_back(
                Entry::Line(std::string(text.substr(runStart, runEnd - runStart))));
        }
    };

    while (next < text.size()) {
        const std::size_t lineStart = next;
        const std::string_view raw = takeLine();
        const std::string_view line = Trim(content(raw));
        if (line.empty() || line.starts_with(';')) {
            continue;
        }
        endRun(lineStart);
        if (line.starts_with('[')) {
            if (!line.ends_with(']') || line.size() < 3 || line[1] == '-') {
                return std::nullopt;
            }
            const std::string_view path = line.substr(1, line.size() - 2);
            for (std::string_view part : SplitPath(path)) {
                if (part.empty()) {
                    return std::nullopt;
                }
            }
            doc.m_sections.push_back(Section{std::string(raw), std::string(path), {}});
            current = &doc.m_sections.back();
            runStart = next;
            continue;
        }
        if (current == &doc.m_preamble || (!line.starts_with('"') && !line.starts_with('@'))) {
            return std::nullopt;
        }

        Entry entry{{}, true, {}, {}};
        std::string_view rest;
        if (line.starts_with('@')) {
            rest = line.substr(1);
        } else {
            std::optional<std::string> name = ParseQuoted(line, &rest);
            if (!name) {
                return std::nullopt;
            }
            entry.name = std::move(*name);
        }
        if (!rest.starts_with('=')) {
            return std::nullopt;
        }
        std::string data(rest.substr(1));
        // Hex data may go on over lines that end in a backslash.
        const bool isHex = data.size() >= 3 && EqualsIgnoringCase(data.substr(0, 3), "hex");
        while (isHex && TrimRight(data).ends_with('\\')) {
            if (next == text.size()) {
                return std::nullopt;
            }
            data = TrimRight(data);
            data.pop_back();
            data += TrimLeft(content(takeLine()));
        }
        entry.raw = std::string(text.substr(lineStart, next - lineStart));
        std::optional<RegistryValue> value = ParseData(data);
        if (!value) {
            return std::nullopt;
        }
        entry.value = std::move(*value);
        current->entries.push_back(std::move(entry));
        runStart = next;
    }
    endRun(next);
    return doc;
}

std::string RegistryDocument::Format() const {
    std::string text;
    auto append = [&text](const Section& section) {
        text += section.raw;
        for (const Entry& entry : section.entries) {
            text += entry.raw;
        }
    };
    append(m_preamble);
    std::for_each(m_sections.begin(), m_sections.end(), append);
    return text;
}

bool RegistryDocument::HasKey(std::string_view keyPath) const {
    return std::any_of(m_sections.begin(), m_sections.end(),
                       [&](const Section& s) { return IsAtOrBelow(s.path, keyPath); });
}

bool RegistryDocument::AddKey(std::string_view keyPath) {
    if (HasKey(keyPath)) {
        return false;
    }
    InsertSection(keyPath);
    return true;
}

const RegistryValue* RegistryDocument::FindValue(std::string_view keyPath,
                                                 std::string_view name) const {
    for (auto section = m_sections.rbegin(); section != m_sections.rend(); ++section) {
        if (!EqualsIgnoringCase(section->path, keyPath)) continue;
        for (auto entry = section->entries.rbegin(); entry != section->entries.rend(); ++entry) {
            if (entry->isValue && EqualsIgnoringCase(entry->name, name)) {
                return &entry->value;
            }
        }
    }
    return nullptr;
}

void RegistryDocument::SetValue(std::string_view keyPath, std::string_view name,
                                const RegistryValue& value) {
    for (auto section = m_sections.rbegin(); section != m_sections.rend(); ++section) {
        if (!EqualsIgnoringCase(section->path, keyPath)) continue;
        for (auto entry = section->entries.rbegin(); entry != section->entries.rend(); ++entry) {
            if (entry->isValue && EqualsIgnoringCase(entry->name, name)) {
                // The name keeps the spelling it already has, as on the platform.
                entry->raw = FormatValueLine(entry->name, value);
                entry->value = value;
                return;
            }
        }
    }

    Section* section = FindSection(keyPath);
    if (!section) {
        section = &InsertSection(keyPath);
    }
    auto lastValue = std::find_if(section->entries.rbegin(), section->entries.rend(),
                                  [](const Entry& e) { return e.isValue; });
    const auto at = lastValue.base();
    std::string& before = at == section->entries.begin() ? section->raw : std::prev(at)->raw;
    if (!before.ends_with('\n')) {
        before += m_eol;
    }
    section->entries.insert(at,
                            Entry{FormatValueLine(name, value), true, std::string(name), value});
}

RegistryDocument::Section* RegistryDocument::FindSection(std::string_view keyPath) {
    return const_cast<Section*>(std::as_const(*this).FindSection(keyPath));
}

const RegistryDocument::Section* RegistryDocument::FindSection(std::string_view keyPath) const {
    for (auto section = m_sections.rbegin(); section != m_sections.rend(); ++section) {
        if (EqualsIgnoringCase(section->path, keyPath)) {
            return &*section;
        }
    }
    return nullptr;
}

// Spells the path's leading keys as the file already spells them, so a new subkey of
// "[...\orvandel]" does not start a second, differently written "Orvandel".
std::string RegistryDocument::CanonicalPath(std::string_view keyPath) const {
    const std::vector<std::string_view> wanted = SplitPath(keyPath);
    std::vector<std::string_view> best;
    for (const Section& section : m_sections) {
        const std::vector<std::string_view> parts = SplitPath(section.path);
        std::size_t match = 0;
        while (match < parts.size() && match < wanted.size() &&
               EqualsIgnoringCase(parts[match], wanted[match])) {
            ++match;
        }
        if (match > best.size()) {
            best.assign(parts.begin(), parts.begin() + match);
        }
    }
    std::string path;
    for (std::size_t i = 0; i < wanted.size(); ++i) {
        path += i == 0 ? "" : "\\";
        path += i < best.size() ? best[i] : wanted[i];
    }
    return path;
}

RegistryDocument::Section& RegistryDocument::InsertSection(std::string_view keyPath) {
    const std::string path = CanonicalPath(keyPath);
    const std::string_view parent = ParentOf(path);
    auto at = m_sections.end();
    if (!parent.empty()) {
        for (auto section = m_sections.begin(); section != m_sections.end(); ++section) {
            if (IsAtOrBelow(section->path, parent)) {
                at = std::next(section);
            }
        }
    }

    // Keys are separated by one blank line, and the text before the new key must end its line.
    Section& previous = at == m_sections.begin() ? m_preamble : *std::prev(at);
    std::string& tail = previous.entries.empty() ? previous.raw : previous.entries.back().raw;
    if (!tail.ends_with('\n')) {
        tail += m_eol;
    }
    if (previous.entries.empty() || previous.entries.back().isValue ||
        !EndsWithBlankLine(previous.entries.back().raw)) {
        previous.entries.push_back(Entry::Line(m_eol));
    }
    Section section{"[" + path + "]" + m_eol, path, {Entry::Line(m_eol)}};
    return *m_sections.insert(at, std::move(section));
}

std::string RegistryDocument::FormatValueLine(std::string_view name,
                                              const RegistryValue& value) const {
    std::string line = (name.empty() ? std::string("@") : Quote(name)) + "=";
    if (value.type == REG_SZ && IsPlainString(value.data)) {
        line += Quote(std::string_view(reinterpret_cast<const char*>(value.data.data()),
                                       value.data.size() - 1));
        return line + m_eol;
    }
    char buffer[16];
    if (value.type == REG_DWORD && value.data.size() == 4) {
        const DWORD number = DWORD(value.data[0]) | DWORD(value.data[1]) << 8 |
                             DWORD(value.data[2]) << 16 | DWORD(value.data[3]) << 24;
        std::snprintf(buffer, sizeof buffer, "dword:%08x", unsigned(number));
        return line + buffer + m_eol;
    }
    if (value.type == REG_BINARY) {
        line += "hex:";
    } else {
        std::snprintf(buffer, sizeof buffer, "hex(%x):", unsigned(value.type));
        line += buffer;
    }
    // Long data is wrapped as the export format does: a trailing backslash, then two spaces.
    std::size_t lineStart = 0;
    for (std::size_t i = 0; i < value.data.size(); ++i) {
        std::snprintf(buffer, sizeof buffer, "%02x", unsigned(value.data[i]));
        line += buffer;
        if (i + 1 < value.data.size()) {
            line += ',';
            if (line.size() - lineStart >= 76) {
                line += "\\" + m_eol;
                lineStart = line.size();
                line += "  ";
            }
        }
    }
    return line + m_eol;
}

}  // namespace win::registry
