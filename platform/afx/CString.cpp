// CString: the framework's 8-bit string over std::string.
#include "platform/afx/CString.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <stdexcept>

namespace {

char asciiLower(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }
char asciiUpper(char c) { return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c; }
bool isSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
int sign(int v) { return (v > 0) - (v < 0); }

// Clamps a count to 0 .. limit.
std::size_t clampCount(int count, std::size_t limit) {
    return count <= 0 ? 0 : std::min(std::size_t(count), limit);
}

}  // namespace

CString::CString(const char* text) : m_text(text ? text : "") {}

CString::CString(char ch, int repeat) : m_text(repeat > 0 ? std::size_t(repeat) : 0, ch) {}

CString::CString(const char* text, int length) {
    if (text && length > 0) m_text.assign(text, strnlen(text, std::size_t(length)));
}

CString& CString::operator=(const char* text) {
    // assign copes with text pointing into this string.
    m_text.assign(text ? text : "");
    return *this;
}

CString& CString::operator=(char ch) {
    m_text.assign(1, ch);
    return *this;
}

char CString::GetAt(int index) const {
    if (index < 0 || std::size_t(index) >= m_text.size()) throw std::out_of_range("CString index");
    return m_text[std::size_t(index)];
}

void CString::SetAt(int index, char ch) {
    if (index < 0 || std::size_t(index) >= m_text.size()) throw std::out_of_range("CString index");
    m_text[std::size_t(index)] = ch;
}

CString& CString::operator+=(const CString& other) {
    m_text += other.m_text;
    return *this;
}

CString& CString::operator+=(const char* text) {
    if (text) m_text += text;
    return *this;
}

CString& CString::operator+=(char ch) {
    m_text += ch;
    return *this;
}

CString operator+(const CString& a, const CString& b) { return CString(a.m_text + b.m_text); }
CString operator+(const CString& a, const char* b) { return CString(a.m_text + (b ? b : "")); }
CString operator+(const char* a, const CString& b) { return CString((a ? a : "") + b.m_text); }
CString operator+(const CString& a, char b) { return CString(a.m_text + b); }
CString operator+(char a, const CString& b) { return CString(a + b.m_text); }

int CString::Compare(const char* other) const {
    return sign(std::strcmp(m_text.c_str(), other ? other : ""));
}

int CString::CompareNoCase(const char* other) const {
    const unsigned char* a = reinterpret_cast<const unsigned char*>(m_text.c_str());
    const unsigned char* b = reinterpret_cast<const unsigned char*>(other ? other : "");
    for (;; ++a, ++b) {
        const unsigned char ca = static_cast<unsigned char>(asciiLower(char(*a)));
        const unsigned char cb = static_cast<unsigned char>(asciiLower(char(*b)));
        if (ca != cb) return ca < cb ? -1 : 1;
        if (ca == 0) return 0;
    }
}

CString& CString::MakeLower() {
    std::transform(m_text.begin(), m_text.end(), m_text.begin(), asciiLower);
    return *this;
}

CString& CString::MakeUpper() {
    std::transform(m_text.begin(), m_text.end(), m_text.begin(), asciiUpper);
    return *this;
}

CString CString::Left(int count) const {
    return CString(m_text.substr(0, clampCount(count, m_text.size())));
}

CString CString::Mid(int first) const { return Mid(first, GetLength()); }

CString CString::Mid(int first, int count) const {
    const std::size_t start = clampCount(first, m_text.size());
    return CString(m_text.substr(start, clampCount(count, m_text.size() - start)));
}

CString CString::Right(int count) const {
    const std::size_t n = clampCount(count, m_text.size());
    return CString(m_text.substr(m_text.size() - n));
}

int CString::Find(char ch, int start) const {
    if (start < 0) start = 0;
    if (std::size_t(start) >= m_text.size()) return -1;
    const std::size_t at = m_text.find(ch, std::size_t(start));
    return at == std::string::npos ? -1 : int(at);
}

int CString::Find(const char* sub, int start) const {
    if (!sub) return -1;
    if (start < 0) start = 0;
    if (std::size_t(start) > m_text.size()) return -1;
    const std::size_t at = m_text.find(sub, std::size_t(start));
    return at == std::string::npos ? -1 : int(at);
}

void CString::TrimLeft() {
    const auto first = std::find_if_not(m_text.begin(), m_text.end(), isSpace);
    m_text.erase(m_text.begin(), first);
}

void CString::TrimRight() {
    const auto last = std::find_if_not(m_text.rbegin(), m_text.rend(), isSpace);
    m_text.erase(last.base(), m_text.end());
}

void CString::Format(const char* format, ...) {
    if (!format) {
        m_text.clear();
        return;
    }
    char small[256];
    va_list args;
    va_start(args, format);
    va_list again;
    va_copy(again, args);
    const int needed = std::vsnprintf(small, sizeof small, format, args);
    va_end(args);
    if (needed < 0) {
        // An encoding error leaves nothing sensible to show.
        va_end(again);
        m_text.clear();
        return;
    }
    if (std::size_t(needed) < sizeof small) {
        va_end(again);
        m_text.assign(small, std::size_t(needed));
        return;
    }
    std::string text(std::size_t(needed), '\0');
    std::vsnprintf(text.data(), text.size() + 1, format, again);
    va_end(again);
    m_text = std::move(text);
}

char* CString::GetBuffer(int minLength) {
    if (minLength > GetLength()) m_text.resize(std::size_t(minLength));
    // The zero std::string keeps after the last character is the caller's terminator slot.
    return m_text.data();
}

void CString::ReleaseBuffer(int newLength) {
    if (newLength < 0) {
        m_text.resize(strnlen(m_text.data(), m_text.size()));
    } else {
        m_text.resize(std::min(std::size_t(newLength), m_text.size()));
    }
}
