/*
 * Drives the runtime one tick at a time on a counted clock: run() repeats step(), which polls the
 * page, counts the tick, calls the handler, tests the pointer shape and mixes the sound due. Time
 * and mixer frames both derive from ticksAtRate_ and rate_, so they move together. Pointer moves
 * reach the listener first, then the shape test.
 */
#include "Host/HeadlessHost.h"

#include <algorithm>
#include <iostream>

#include "Host/CairoRenderer.h"
#include "Host/NativePage.h"

namespace host {

HeadlessHost::HeadlessHost() : page_(std::make_unique<NativePage>()) {}
HeadlessHost::~HeadlessHost() = default;

void HeadlessHost::setTickRate(int ticksPerSecond) {
    // Both bases are read before the count and the rate change, as they are computed from them: 3
    // ticks at 60 leave baseMs_ at 50.
    baseMs_ = timeMs();
    baseFrames_ = mixTarget();
    ticksAtRate_ = 0;
    rate_ = std::clamp(ticksPerSecond, 1, 1000);
}

void HeadlessHost::debug(std::string_view utf8Line) {
    if (debugSink_) {
        debugSink_(utf8Line);
        return;
    }
    std::cerr << utf8Line << '\n';
}

int HeadlessHost::run() {
    while (!quitting_ && handler_)
        step();
    // Cleared so that run() can be entered again after a quit().
    quitting_ = false;
    return 0;
}

void HeadlessHost::step() {
    page_->pollChannels();
    if (beforeTick_) beforeTick_();
    ++ticks_;
    ++ticksAtRate_;
    if (handler_) handler_();
    hand_.update(stage_);
    // Mixing the difference to the target keeps the rounding of the division from adding up.
    mixer_.advance(mixTarget() - mixer_.framesMixed());
}

int64_t HeadlessHost::mixTarget() const {
    return baseFrames_ + ticksAtRate_ * SoftwareMixer::kRate / rate_;
}

std::unique_ptr<Bitmap> HeadlessHost::renderStage() {
    if (!renderer_) renderer_ = std::make_unique<CairoRenderer>(kStageWidth, kStageHeight, renderThreads_);
    renderer_->render(stage_);
    return renderer_->toBitmap();
}

void HeadlessHost::setRenderThreads(int threads) {
    if (threads == renderThreads_) return;
    renderThreads_ = threads;
    // The next renderStage() builds a renderer with the new count.
    renderer_.reset();
}

void HeadlessHost::keyDown(int keyCode) {
    if (listener_) listener_->onKeyDown(keyCode);
}
void HeadlessHost::keyUp(int keyCode) {
    if (listener_) listener_->onKeyUp(keyCode);
}
void HeadlessHost::mouseMove(int x, int y) {
    if (listener_) listener_->onMouseMove(x, y);
    hand_.moveTo(x, y);
    hand_.update(stage_);
}
void HeadlessHost::mouseDown() {
    if (listener_) listener_->onMouseDown();
}
void HeadlessHost::mouseUp() {
    if (listener_) listener_->onMouseUp();
}
void HeadlessHost::wheel(int delta) {
    if (listener_) listener_->onMouseWheel(delta);
}
void HeadlessHost::pointerLeave() {
    if (listener_) listener_->onPointerLeave();
    hand_.leave();
    hand_.update(stage_);
}
void HeadlessHost::focusIn() {
    focused_ = true;
    if (listener_) listener_->onFocusIn();
}
void HeadlessHost::focusOut() {
    focused_ = false;
    if (listener_) listener_->onFocusOut();
}

std::unique_ptr<Host> createHeadlessHost() {
    return std::make_unique<HeadlessHost>();
}

} // namespace host
