// CString: the framework's 8-bit character string. Text is kept as bytes (UTF-8 in practice) and
// always has a terminating zero, so the string passes wherever a const char* is expected.
#pragma once

#include <string>

#include "platform/win/WinTypes.h"

class CString {
public:
    CString() = default;
    // A null pointer gives an empty string.
    CString(const char* text);
    CString(char ch, int repeat = 1);
    // At most length bytes, ending early at a terminating zero.
    CString(const char* text, int length);
    CString(const CString&) = default;
    CString(CString&&) noexcept = default;
    CString& operator=(const CString&) = default;
    CString& operator=(CString&&) noexcept = default;
    CString& operator=(const char* text);
    CString& operator=(char ch);

    int GetLength() const { return int(m_text.size()); }
    bool IsEmpty() const { return m_text.empty(); }
    void Empty() { m_text.clear(); }

    operator const char*() const { return m_text.c_str(); }

    // Indexes outside 0 .. GetLength()-1 throw std::out_of_range rather than touch memory.
    char GetAt(int index) const;
    char operator[](int index) const { return GetAt(index); }
    void SetAt(int index, char ch);

    CString& operator+=(const CString& other);
    CString& operator+=(const char* text);
    CString& operator+=(char ch);
    friend CString operator+(const CString& a, const CString& b);
    friend CString operator+(const CString& a, const char* b);
    friend CString operator+(const char* a, const CString& b);
    friend CString operator+(const CString& a, char b);
    friend CString operator+(char a, const CString& b);

    // Byte-wise comparison: negative, zero or positive as this string sorts before, equal to or
    // after the other. CompareNoCase folds A-Z to a-z first.
    int Compare(const char* other) const;
    int CompareNoCase(const char* other) const;

    friend bool operator==(const CString& a, const CString& b) { return a.m_text == b.m_text; }
    friend bool operator==(const CString& a, const char* b) { return a.Compare(b) == 0; }
    friend bool operator!=(const CString& a, const CString& b) { return !(a == b); }
    friend bool operator!=(const CString& a, const char* b) { return !(a == b); }
    friend bool operator!=(const char* a, const CString& b) { return !(b == a); }
    friend bool operator<(const CString& a, const CString& b) { return a.m_text < b.m_text; }
    friend bool operator<(const CString& a, const char* b) { return a.Compare(b) < 0; }
    friend bool operator<(const char* a, const CString& b) { return b.Compare(a) > 0; }

    // Case mapping covers the ASCII letters only; other bytes are left alone.
    CString& MakeLower();
    CString& MakeUpper();

    // Extraction clamps its arguments to the string, so it never fails and never reads outside.
    CString Left(int count) const;
    CString Mid(int first) const;
    CString Mid(int first, int count) const;
    CString Right(int count) const;

    // Index of the first match at or after start, or -1.
    int Find(char ch, int start = 0) const;
    int Find(const char* sub, int start = 0) const;

    // Removes leading or trailing white space (space, tab, CR, LF, VT, FF).
    void TrimLeft();
    void TrimRight();

    // printf-style formatting into this string, of any length. The arguments are formatted before
    // the string changes, so they may refer to this string itself. A CString argument is passed
    // as (const char*)str; the compiler checks the arguments against the format.
    void Format(const char* format, ...) __attribute__((format(printf, 2, 3)));

    // Gives a writable buffer of at least minLength characters plus a terminating zero. After
    // writing, ReleaseBuffer sets the length: to newLength, or with -1 to the first zero byte.
    char* GetBuffer(int minLength);
    void ReleaseBuffer(int newLength = -1);

private:
    explicit CString(std::string text) : m_text(std::move(text)) {}

    std::string m_text;
};
