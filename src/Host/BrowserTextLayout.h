// The lines of a text field as the page lays them out, shared by its
// measurement and by the browser renderer so that both break lines the
// same way: at line feeds (when multiline) and, when wrapping, at spaces,
// or inside a word that is wider than the box alone.
#pragma once

#include <string>
#include <vector>

#include "Host/TextField.h"

namespace host {

struct BrowserTextLine {
    std::string text;
    // Left edge relative to the left gutter, after alignment.
    double x = 0;
    double width = 0;
};

struct BrowserTextLayout {
    std::string font; // CSS
    std::vector<BrowserTextLine> lines;
    double width = 0, height = 0;
    double ascent = 0, lineHeight = 0;
};

// The CSS font of a format: its face first, the shipped faces after it.
std::string browserFont(const TextFormat& format);

BrowserTextLayout layOutBrowserText(const TextField& field);

} // namespace host
