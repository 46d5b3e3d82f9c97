// The pango layout of a text field, shared by its measurement and by the
// renderer so that both break lines the same way.
#pragma once

#include <pango/pangocairo.h>

#include "Host/TextField.h"

namespace host {

// Font options of every text: grey anti-aliasing, no hinting, unhinted
// metrics, so a layout does not depend on where it is drawn.
void setTextFontOptions(PangoContext* context);

// A new layout of the field's text and format in context (the caller owns
// it). xOffset is where the layout's left edge goes, relative to the left
// gutter, for a layout that is not wrapped and so cannot align itself.
PangoLayout* createTextLayout(PangoContext* context, const TextField& field, double* xOffset);

} // namespace host
