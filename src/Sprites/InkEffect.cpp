/*
 * Translates an effect word and its parameter into a blend mode, a colour transform and an opacity
 * in from, which applyTo then writes onto a display node, replacing all three properties there.
 */
#include "Sprites/InkEffect.h"

#include <algorithm>

#include "Sprites/CRSpr.h"

double InkEffect::opacityOf(int32_t transparency) {
    return (128 - std::clamp(transparency, 0, 128)) / 128.0;
}

InkEffect InkEffect::from(int32_t effect, int32_t effectParam) {
    const int op = effect & CRSpr::BOP_MASK;
    const uint32_t param = static_cast<uint32_t>(effectParam);
    double r = 255, g = 255, b = 255;
    InkEffect ink;
    // The filter flag takes precedence over a blend: its parameter packs alpha, red, green and
    // blue from the top byte down, so 0x80FF0000 keeps only red, at opacity 128/255.
    if ((effect & CRSpr::BOP_RGBAFILTER) != 0) {
        r = (param >> 16) & 255;
        g = (param >> 8) & 255;
        b = param & 255;
        ink.alpha = ((param >> 24) & 255) / 255.0;
    } else if (op == CRSpr::BOP_BLEND) {
        ink.alpha = opacityOf(effectParam);
    }

    host::ColorTransform& t = ink.transform;
    t.redMultiplier = r / 255;
    t.greenMultiplier = g / 255;
    t.blueMultiplier = b / 255;
    switch (op) {
    case CRSpr::BOP_ADD:
        ink.blendMode = host::BlendMode::Add;
        break;
    case CRSpr::BOP_SUB:
        ink.blendMode = host::BlendMode::Subtract;
        break;
    case CRSpr::BOP_INVERT:
        // Together with the offset of 255, a channel value v becomes 255 - v * tint: with a tint
        // of 1, 200 turns into 55.
        t.redMultiplier = -t.redMultiplier;
        t.greenMultiplier = -t.greenMultiplier;
        t.blueMultiplier = -t.blueMultiplier;
        t.redOffset = t.greenOffset = t.blueOffset = 255;
        break;
    default:
        break;
    }
    return ink;
}

void InkEffect::applyTo(host::DisplayObject& node) const {
    node.blendMode = blendMode;
    node.colorTransform = transform;
    node.alpha = alpha;
}
