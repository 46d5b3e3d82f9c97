/*
 * Draws the loading screen and moves its ring forward as download progress arrives. The
 * constructor stacks the three drawing nodes, initialize places them for the display size, and
 * setPreloader connects the monitor, whose progress reports extend the ring and whose completion
 * ends in dispatchComplete. currentAngle carries the ring's end from one report to the next, so a
 * report adds strokes and earlier ones stay.
 */
#include "CPreloader.h"

#include <algorithm>
#include <cmath>
#include <numbers>

CPreloader::CPreloader(std::unique_ptr<host::Bitmap> backImage)
    : currentAngle(-std::numbers::pi / 2), backImageBitmap_(std::move(backImage)),
      background_(std::make_unique<host::Shape>()),
      backImageNode_(std::make_unique<host::BitmapNode>(backImageBitmap_.get())),
      ring_(std::make_unique<host::Shape>()) {
    addChild(background_.get());
    addChild(backImageNode_.get());
    addChild(ring_.get());
}

CPreloader::~CPreloader() = default;

void CPreloader::setPreloader(framework::DownloadMonitor* monitor) {
    // The callbacks hold a plain this, so the screen must still exist whenever the monitor calls
    // them.
    monitor->addProgressListener(
        [this](double loaded, double total) { progressEventHandler(loaded, total); });
    monitor->addInitCompleteListener([this] { initCompleteEventHandler(); });
}

void CPreloader::initialize(int displayWidth, int displayHeight) {
    int w = backImageBitmap_ ? backImageBitmap_->width() : 0;
    int h = backImageBitmap_ ? backImageBitmap_->height() : 0;
    // Truncation toward zero, also for an image larger than the display.
    xImage = static_cast<int32_t>(displayWidth / 2.0 - w / 2.0);
    yImage = static_cast<int32_t>(displayHeight / 2.0 - h / 2.0);
    backImageNode_->x = xImage;
    backImageNode_->y = yImage;
    // A negative centre means not set; one chosen beforehand, or computed by an earlier call, is
    // kept.
    if (xCenter < 0) xCenter = static_cast<int32_t>(displayWidth / 2.0);
    if (yCenter < 0) yCenter = static_cast<int32_t>(displayHeight / 2.0);
    ring_->x = xCenter;
    ring_->y = yCenter;
    background_->graphics.clear();
    background_->graphics.fillRect(0, 0, displayWidth, displayHeight, static_cast<uint32_t>(colorBack));
}

void CPreloader::stroke(double angle, double fromRadius, double toRadius, double alpha) {
    double c = std::cos(angle), s = std::sin(angle);
    // y grows downward on the display.
    ring_->graphics.line(fromRadius * c, -fromRadius * s, toRadius * c, -toRadius * s, 1,
                         static_cast<uint32_t>(color), alpha);
}

void CPreloader::progressEventHandler(double bytesLoaded, double bytesTotal) {
    // No total gives no angle; more bytes than the total stop at one turn.
    if (!(bytesTotal > 0)) return;
    constexpr double kFullTurn = 3 * std::numbers::pi / 2;
    // Maps no bytes to -pi/2, half of them to pi/2 and all to 3 pi/2.
    double target =
        std::min(bytesLoaded / bytesTotal * 2 * std::numbers::pi - std::numbers::pi / 2, kFullTurn);
    // A repeated or smaller report adds nothing, as the ring does not shrink.
    if (!(currentAngle < target)) return;
    double inner = radius - size;
    // Counted steps, so the angles do not drift by summed rounding.
    for (long k = 0;; ++k) {
        double a = currentAngle + k * kAngleStep;
        if (!(a <= target)) break;
        stroke(a, inner, radius, 1);
        for (int i = 0; i < 3; ++i) {
            // Fainter strokes fade both edges, with alpha 0.6, 0.4 and 0.2; at the default sizes
            // they reach from 98 in to 95 and from 105 out to 108.
            double alpha = 0.6 - i / 5.0;
            stroke(a, inner - i, inner - 1 - i, alpha);
            stroke(a, radius + i, radius + 1 + i, alpha);
        }
    }
    currentAngle = target;
}

void CPreloader::initCompleteEventHandler() {
    dispatchComplete();
}
