// The one ink-effect rule, applied alike to the application's display, to
// a layer's planes and to backdrop items: an effect word and its parameter
// give a blend mode, a colour transform and an opacity.
#pragma once

#include <cstdint>

#include "Host/Display.h"

struct InkEffect {
    host::BlendMode blendMode = host::BlendMode::Normal;
    host::ColorTransform transform;
    double alpha = 1.0;

    static InkEffect from(int32_t effect, int32_t effectParam);
    // The opacity of a semi-transparency, 0 opaque to 128 invisible; values
    // beyond that range (a blend parameter read from the data file may be
    // anything) count as its nearer end.
    static double opacityOf(int32_t transparency);
    void applyTo(host::DisplayObject& node) const;
};
