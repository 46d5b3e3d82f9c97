// Text fields measured by pango (the native backends).
#include "Host/TextField.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <utility>

#include "Host/TextLayout.h"

// The font matcher keeps its caches for the life of the process; a leak
// checker linked into the program is told so, and keeps quiet about it.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}
// Keeps the leak checker from listing the suppressions it matched when the program ends.
extern "C" const char* __lsan_default_options() {
    return "print_suppressions=0";
}

namespace host {

namespace {

// Layouts for measuring need no surface: one context over the default font
// map serves every field.
PangoContext* measuringContext() {
    // Built on the first call and never released, so layouts may refer to it until the process
    // ends.
    static PangoContext* context = [] {
        PangoContext* c = pango_font_map_create_context(pango_cairo_font_map_get_default());
        setTextFontOptions(c);
        return c;
    }();
    return context;
}

} // namespace

// With metric hinting off, advances are not rounded to whole pixels. A context used for drawing
// needs these same options, or its text would not match the measured widths. Pango keeps its own
// copy, so the options are destroyed here.
void setTextFontOptions(PangoContext* context) {
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    pango_cairo_context_set_font_options(context, options);
    cairo_font_options_destroy(options);
}

// The caller owns the returned layout and releases it with g_object_unref. xOffset must not be
// null: it is written on every path and tells how far right of the inner edge the layout belongs.
PangoLayout* createTextLayout(PangoContext* context, const TextField& field, double* xOffset) {
    const TextFormat& f = field.format();
    PangoLayout* layout = pango_layout_new(context);

    std::string text = field.text();
    // One byte replaces one byte, so byte offsets in the layout still match the field's text.
    if (!field.multiline) std::replace(text.begin(), text.end(), '\n', ' ');
    pango_layout_set_text(layout, text.data(), static_cast<int>(text.size()));

    PangoFontDescription* font = pango_font_description_new();
    pango_font_description_set_family(font, f.face.empty() ? "Arial" : f.face.c_str());
    // The finite test comes first because clamp would let NaN through. A size of 0 becomes 1, and
    // the upper bound keeps the scaled value well inside int.
    const double size = std::isfinite(f.size) ? std::clamp(f.size, 1.0, 4096.0) : 12.0;
    pango_font_description_set_absolute_size(font, size * PANGO_SCALE);
    pango_font_description_set_weight(font, f.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_font_description_set_style(font, f.italic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
    pango_layout_set_font_description(layout, font);
    pango_font_description_free(font);

    if (f.underline) {
        PangoAttrList* attrs = pango_attr_list_new();
        pango_attr_list_insert(attrs, pango_attr_underline_new(PANGO_UNDERLINE_SINGLE));
        // The list took over the attribute, and the layout holds its own reference to the list, so
        // the unref below drops only the local one.
        pango_layout_set_attributes(layout, attrs);
        pango_attr_list_unref(attrs);
    }

    const PangoAlignment align = f.align == TextAlign::Right    ? PANGO_ALIGN_RIGHT
                                 : f.align == TextAlign::Center ? PANGO_ALIGN_CENTER
                                                                : PANGO_ALIGN_LEFT;
    pango_layout_set_alignment(layout, align);
    const double inner = field.innerWidth();
    *xOffset = 0;
    if (field.wordWrap) {
        pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
        // Box sizes come from the data file: a width past pango's int range
        // wraps at that range rather than overflowing it.
        const double width = inner * PANGO_SCALE;
        // Pango takes a width of -1 as "do not wrap", so a negative inner width is raised to 0 and
        // still wraps.
        pango_layout_set_width(layout, std::isfinite(width) ? static_cast<int>(std::clamp(width, 0.0, double(INT_MAX)))
                                                            : 0);
    } else {
        // Without a set width, pango aligns lines only against the widest one, so the whole block
        // is moved instead. With inner 100 and w 60 the offset is 40 for right and 20 for center;
        // text wider than the box gives a negative offset.
        int w = 0, h = 0;
        pango_layout_get_pixel_size(layout, &w, &h);
        const double room = inner - w;
        if (f.align == TextAlign::Right) *xOffset = room;
        if (f.align == TextAlign::Center) *xOffset = room / 2;
    }
    return layout;
}



// Lays the text out again only when the inner width, wrapping or multiline setting differs from
// the last measure. Text and format are not compared, so a change to either takes effect only once
// measured_ is false.
void TextField::measure() const {
    const double inner = innerWidth();
    if (measured_ && measuredFor_ == inner && measuredWrap_ == wordWrap && measuredMultiline_ == multiline)
        return;
    double xOffset = 0;
    PangoLayout* layout = createTextLayout(measuringContext(), *this, &xOffset);
    PangoRectangle logical;
    pango_layout_get_extents(layout, nullptr, &logical);
    g_object_unref(layout);
    // Empty text counts as width 0, while its height is still that of the one empty line pango
    // lays out.
    measuredWidth_ = text_.empty() ? 0 : static_cast<double>(logical.width) / PANGO_SCALE;
    measuredHeight_ = static_cast<double>(logical.height) / PANGO_SCALE;
    measured_ = true;
    measuredFor_ = inner;
    measuredWrap_ = wordWrap;
    measuredMultiline_ = multiline;
}



} // namespace host
