/*
 * Breaks a field's text into placed lines, asking the page for widths and font metrics.
 * layOutBrowserText builds the CSS font, splits the text at line feeds, wraps paragraphs where
 * asked, and aligns the lines in a second pass, since the block's width is known only once all of
 * them are measured. TextField::measure keeps the size from that same layout until the box or the
 * wrapping settings change.
 */
#include <algorithm>
#include <cmath>

#include "Host/BrowserJs.h"
#include "Host/BrowserTextLayout.h"

namespace host {

namespace {

double textWidth(const std::string& text, const std::string& font) {
    return qdm_js_text_width(text.data(), static_cast<int>(text.size()), font.c_str());
}

// The byte length of the UTF-8 character that starts at i.
size_t charLength(const std::string& s, size_t i) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    // The lead byte tells the length; the minimum below keeps a character cut off at the end of
    // the string inside it.
    const size_t n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    return std::min(n, s.size() - i);
}

// Greedy breaking of one paragraph into lines no wider than room.
void wrapParagraph(const std::string& paragraph, const std::string& font, double room,
                   std::vector<std::string>& out) {
    std::string line;
    size_t i = 0;
    // The test includes the end position, so an empty paragraph still gives one empty line and a
    // trailing space counts as an empty last word.
    while (i <= paragraph.size()) {
        size_t end = paragraph.find(' ', i);
        if (end == std::string::npos) end = paragraph.size();
        std::string word = paragraph.substr(i, end - i);
        std::string joined = line.empty() ? word : line + " " + word;
        // With room for five equal characters, "aa bb cc" becomes "aa bb" and "cc". An empty line
        // takes its word at any width; the loop below splits it if needed.
        if (line.empty() || textWidth(joined, font) <= room) {
            line = joined;
        } else {
            out.push_back(line);
            line = word;
        }
        // A word wider than the box alone breaks between characters.
        while (textWidth(line, font) > room && line.size() > 1) {
            size_t fit = 0;
            // Tries longer and longer prefixes in whole characters and keeps the last one that
            // fits.
            for (size_t k = charLength(line, 0); k < line.size(); k += charLength(line, k)) {
                if (textWidth(line.substr(0, k), font) > room) break;
                fit = k;
            }
            // Takes one character even when none fits, or the line would not shrink and the loop
            // would not end.
            if (fit == 0) fit = charLength(line, 0);
            out.push_back(line.substr(0, fit));
            line.erase(0, fit);
        }
        i = end + 1;
    }
    out.push_back(line);
}

} // namespace

std::string browserFont(const TextFormat& format) {
    std::string face;
    // A face name from a data file must not end the CSS string early.
    for (char c : format.face.empty() ? std::string("Arial") : format.face)
        if (c != '"' && c != '\\' && c != ';' && static_cast<unsigned char>(c) >= 0x20) face += c;
    // A size that is not finite becomes 12, so the CSS string holds a usable number.
    const double size = std::isfinite(format.size) ? std::clamp(format.size, 1.0, 4096.0) : 12.0;
    std::string font;
    if (format.italic) font += "italic ";
    if (format.bold) font += "bold ";
    font += std::to_string(size) + "px \"" + face + "\", \"Liberation Sans\", sans-serif";
    return font;
}

BrowserTextLayout layOutBrowserText(const TextField& field) {
    BrowserTextLayout layout;
    layout.font = browserFont(field.format());
    double ascent = 0, descent = 0;
    qdm_js_font_metrics(layout.font.c_str(), &ascent, &descent);
    layout.ascent = ascent;
    layout.lineHeight = ascent + descent;

    std::string text = field.text();
    // A single-line field shows line feeds as spaces, which leaves one paragraph for the loop
    // below.
    if (!field.multiline) std::replace(text.begin(), text.end(), '\n', ' ');
    const double room = field.innerWidth();
    std::vector<std::string> lines;
    size_t start = 0;
    for (;;) {
        const size_t end = text.find('\n', start);
        const std::string paragraph = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (field.wordWrap)
            wrapParagraph(paragraph, layout.font, room, lines);
        else
            lines.push_back(paragraph);
        // Tested after the paragraph is stored, so empty text yields one line and the layout has a
        // line's height.
        if (end == std::string::npos) break;
        start = end + 1;
    }
    for (auto& line : lines) {
        BrowserTextLine l;
        l.width = textWidth(line, layout.font);
        l.text = std::move(line);
        layout.width = std::max(layout.width, l.width);
        layout.lines.push_back(std::move(l));
    }
    // Wrapped text aligns each line in the box; unwrapped text aligns as a
    // block of its own width.
    const TextAlign align = field.format().align;
    for (auto& l : layout.lines) {
        // Aligned right in a room of 100, a line of 40 in an unwrapped block of 60 gets 40 for the
        // block plus 20 within it, so x is 60.
        const double span = field.wordWrap ? room - l.width : room - layout.width;
        const double inner = field.wordWrap ? 0 : layout.width - l.width;
        const double offset = align == TextAlign::Right ? span : align == TextAlign::Center ? span / 2 : 0;
        const double within = align == TextAlign::Right ? inner : align == TextAlign::Center ? inner / 2 : 0;
        l.x = offset + within;
    }
    layout.height = layout.lineHeight * static_cast<double>(layout.lines.size());
    return layout;
}

void TextField::measure() const {
    const double inner = innerWidth();
    // Text and format are not compared here, so whatever changes them must clear measured_ for a
    // new size to be computed.
    if (measured_ && measuredFor_ == inner && measuredWrap_ == wordWrap && measuredMultiline_ == multiline)
        return;
    const BrowserTextLayout layout = layOutBrowserText(*this);
    // Empty text has no width but keeps the height of one line.
    measuredWidth_ = text_.empty() ? 0 : layout.width;
    measuredHeight_ = layout.height;
    measured_ = true;
    measuredFor_ = inner;
    measuredWrap_ = wordWrap;
    measuredMultiline_ = multiline;
}

} // namespace host
