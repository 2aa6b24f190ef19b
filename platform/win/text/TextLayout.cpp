// DrawText's line breaking and placement.
#include "platform/win/text/TextLayout.h"

#include <algorithm>

#include "platform/win/WinGdi.h"

namespace win::text {

namespace {

void Append(MarkedText* to, const MarkedText& from, std::size_t begin, std::size_t end) {
    to->text.append(from.text, begin, end - begin);
    to->underlined.insert(to->underlined.end(), from.underlined.begin() + std::ptrdiff_t(begin),
                          from.underlined.begin() + std::ptrdiff_t(end));
}

MarkedText Slice(const MarkedText& from, std::size_t begin, std::size_t end) {
    MarkedText out;
    Append(&out, from, begin, end);
    return out;
}

// Paragraphs end at '\n'; a '\r' just before it belongs to the line end.
std::vector<MarkedText> SplitParagraphs(const MarkedText& text) {
    std::vector<MarkedText> out;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= text.text.size(); ++i) {
        if (i < text.text.size() && text.text[i] != U'\n') continue;
        std::size_t end = i;
        if (end > start && text.text[end - 1] == U'\r') --end;
        out.push_back(Slice(text, start, end));
        start = i + 1;
    }
    return out;
}

bool IsBlank(char32_t c) { return c == U' ' || c == U'\t'; }

// Breaks one paragraph between words so that each line fits `width` where it can; a word wider
// than `width` keeps a line of its own. Blanks at a break are dropped.
void WrapParagraph(FontFace& face, const MarkedText& paragraph, int width,
                   std::vector<MarkedText>* out) {
    const std::u32string& s = paragraph.text;
    MarkedText line;
    std::size_t i = 0;
    while (i < s.size()) {
        std::size_t wordStart = i;
        while (wordStart < s.size() && IsBlank(s[wordStart])) ++wordStart;
        std::size_t wordEnd = wordStart;
        while (wordEnd < s.size() && !IsBlank(s[wordEnd])) ++wordEnd;
        // The line is measured whole, as it is drawn and as DT_CALCRECT reports it: widths
        // rounded piece by piece could add up to more and break a line that fits.
        const std::u32string longer = line.text + s.substr(i, wordEnd - i);
        if (!line.text.empty() && face.Measure(longer) > width) {
            out->push_back(std::move(line));
            line = Slice(paragraph, wordStart, wordEnd);
        } else {
            Append(&line, paragraph, i, wordEnd);
        }
        i = wordEnd;
    }
    out->push_back(std::move(line));
}

}  // namespace

MarkedText StripPrefixes(const std::u32string& text) {
    MarkedText out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != U'&') {
            out.text.push_back(text[i]);
            out.underlined.push_back(false);
            continue;
        }
        if (i + 1 >= text.size()) break;
        ++i;
        out.text.push_back(text[i]);
        out.underlined.push_back(text[i] != U'&');
    }
    return out;
}

MarkedText Unmarked(const std::u32string& text) {
    return MarkedText{text, std::vector<bool>(text.size(), false)};
}

TextLayout LayOutText(FontFace& face, const std::u32string& text, const gfx::IntRect& rect,
                      UINT format) {
    const MarkedText marked = (format & DT_NOPREFIX) ? Unmarked(text) : StripPrefixes(text);
    std::vector<MarkedText> lines;
    if (format & DT_SINGLELINE) {
        lines.push_back(marked);
    } else {
        for (const MarkedText& paragraph : SplitParagraphs(marked)) {
            if (format & DT_WORDBREAK)
                WrapParagraph(face, paragraph, rect.width(), &lines);
            else
                lines.push_back(paragraph);
        }
    }

    const int lineHeight = face.metrics().height;
    TextLayout layout;
    layout.height = lineHeight * int(lines.size());
    int y = rect.top;
    if (format & DT_SINGLELINE) {
        if (format & DT_VCENTER)
            y = rect.top + (rect.height() - lineHeight) / 2;
        else if (format & DT_BOTTOM)
            y = rect.bottom - lineHeight;
    }
    for (MarkedText& chars : lines) {
        LaidOutLine line;
        line.width = face.Measure(chars.text);
        line.chars = std::move(chars);
        if (format & DT_CENTER)
            line.x = rect.left + (rect.width() - line.width) / 2;
        else if (format & DT_RIGHT)
            line.x = rect.right - line.width;
        else
            line.x = rect.left;
        line.y = y;
        y += lineHeight;
        layout.width = std::max(layout.width, line.width);
        layout.lines.push_back(std::move(line));
    }
    return layout;
}

}  // namespace win::text
