/*
 * Keeps a field's text and format, and marks the measured size stale when either really changes.
 * The size getters call measure first.
 */
#include "Host/TextField.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace host {

double TextField::innerWidth() const {
    const double w = width - 2 * GUTTER;
    // A NaN or infinite width gives 0.
    return std::isfinite(w) ? std::max(w, 0.0) : 0.0;
}

void TextField::setText(std::string utf8) {
    if (utf8 == text_) return;
    text_ = std::move(utf8);
    measured_ = false;
}

void TextField::setFormat(const TextFormat& format) {
    if (format == format_) return;
    format_ = format;
    measured_ = false;
}

double TextField::textWidth() const {
    measure();
    return measuredWidth_;
}

double TextField::textHeight() const {
    measure();
    return measuredHeight_;
}

} // namespace host
