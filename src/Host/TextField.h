// A text field of the display tree: a fixed box in which a text is laid out
// with one format over the whole text (face, size, colour, bold, italic,
// underline, alignment), broken at line feeds and, when wrapping, at word
// ends. Layout and drawing are the host's; the runtime sees sizes only.
#pragma once

#include <cstdint>
#include <string>

#include "Host/Display.h"

namespace host {

enum class TextAlign { Left, Center, Right };

struct TextFormat {
    // A font family name; the platform's font matching picks the face.
    std::string face = "Arial";
    // Pixels from the top of the tallest letters to the bottom of the lowest.
    double size = 12;
    uint32_t rgb = 0; // 0xRRGGBB
    bool bold = false;
    bool italic = false;
    bool underline = false;
    TextAlign align = TextAlign::Left;

    bool operator==(const TextFormat&) const = default;
};

class TextField : public DisplayObject {
public:
    // Space between the field's box and its text, on every side.
    static constexpr double GUTTER = 2;

    TextField() : DisplayObject(Kind::Text) {}

    // The box, in the field's own coordinates from (0, 0); the text outside
    // it is not drawn.
    double width = 100;
    double height = 100;
    // Without multiline, line feeds do not break lines; without wordWrap,
    // lines break only at line feeds.
    bool multiline = true;
    bool wordWrap = true;

    void setText(std::string utf8);
    const std::string& text() const { return text_; }
    void setFormat(const TextFormat& format);
    const TextFormat& format() const { return format_; }

    // The box's width less both gutters, never negative.
    double innerWidth() const;

    // Size of the laid-out text, gutters left out.
    double textWidth() const;
    double textHeight() const;

private:
    // The backend's layout fills the measured size (PangoText.cpp natively).
    void measure() const;

    std::string text_;
    TextFormat format_;
    // The measured size and the state it was measured for.
    mutable bool measured_ = false;
    mutable double measuredWidth_ = 0, measuredHeight_ = 0;
    mutable double measuredFor_ = -1;
    mutable bool measuredWrap_ = false, measuredMultiline_ = false;
};

} // namespace host
