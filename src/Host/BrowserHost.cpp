/*
 * Runs the program from the page's animation frames. run() only starts the loop; from then on the
 * page calls qdm_browser_frame(), and frame() delivers sound ends, works out how many ticks are
 * due, runs them and draws. Input and audio events enter through the exported functions below,
 * which find the host through theHost and do nothing when there is none. quit() sets a flag that
 * frame() acts on once the current tick has returned.
 */
#include "Host/BrowserHost.h"

#include <emscripten.h>

#include <algorithm>
#include <cmath>

#include "Host/BrowserJs.h"

namespace host {

namespace {
BrowserHost* theHost = nullptr;
}

BrowserHost::BrowserHost() : startMs_(qdm_js_now()) {
    theHost = this;
}

BrowserHost::~BrowserHost() {
    // A host built later may have taken the place, and its entry must survive this one's end.
    if (theHost == this) theHost = nullptr;
}

BrowserHost* BrowserHost::current() {
    return theHost;
}

void BrowserHost::setTickRate(int ticksPerSecond) {
    // Must come first: with the virtual clock timeMs() reads the old rate and tick count, which
    // the next lines replace. This keeps time continuous across a change of rate.
    baseMs_ = timeMs();
    ticksAtRate_ = 0;
    rateSinceMs_ = qdm_js_now();
    rate_ = std::clamp(ticksPerSecond, 1, 1000);
}

int64_t BrowserHost::timeMs() const {
    // After 90 ticks at rate 60 from base 0 this reads 90 * 1000 / 60 = 1500 ms.
    if (virtual_) return baseMs_ + ticksAtRate_ * 1000 / rate_;
    return static_cast<int64_t>(qdm_js_now() - startMs_);
}

bool BrowserHost::hasFocus() const {
    return qdm_js_has_focus() != 0;
}

void BrowserHost::showPointer(bool shown) {
    qdm_js_show_pointer(shown ? 1 : 0);
}

void BrowserHost::setStretchToWindow(bool stretch) {
    qdm_js_set_stretch(stretch ? 1 : 0);
}

void BrowserHost::debug(std::string_view utf8Line) {
    qdm_js_debug(utf8Line.data(), static_cast<int>(utf8Line.size()));
}

int BrowserHost::run() {
    if (running_ || !handler_) return 0;
    running_ = true;
    quitting_ = false;
    rateSinceMs_ = qdm_js_now();
    qdm_js_start_loop();
    return 0;
}

void BrowserHost::quit() {
    quitting_ = true;
}

std::unique_ptr<Bitmap> BrowserHost::renderStage() {
    renderer_.render(stage_);
    return nullptr;
}

void BrowserHost::tick() {
    page_.pollChannels();
    // Counted before the handler runs, so with the virtual clock timeMs() inside a tick already
    // includes that tick.
    ++ticksAtRate_;
    if (handler_) handler_();
}

void BrowserHost::frame(double nowMs) {
    if (!running_) return;
    audio_.deliverEnded();
    int due = ticksPerFrame_;
    if (!virtual_) {
        // Ticks since the rate was set that the page's clock has reached.
        const auto reached = static_cast<int64_t>(std::floor((nowMs - rateSinceMs_) * rate_ / 1000));
        const int64_t behind = reached - ticksAtRate_;
        // Moves the count forward so that dropped ticks are not owed later. At rate 60, 200 ms in
        // with 5 ticks run: reached is 12, behind is 7, the count becomes 8 and the 4 due ticks
        // bring it to 12.
        if (behind > kMaxTicksPerFrame) ticksAtRate_ = reached - kMaxTicksPerFrame;
        due = static_cast<int>(std::clamp<int64_t>(behind, 0, kMaxTicksPerFrame));
    }
    // Both conditions are tested before each tick, since the previous one may have called quit()
    // or removed the handler.
    for (int i = 0; i < due && !quitting_ && handler_; ++i) {
        tick();
        if (virtual_) renderer_.render(stage_);
    }
    // With the page's clock, ticks that were caught up share one drawing, and a frame with no tick
    // due draws nothing.
    if (!virtual_ && due > 0) renderer_.render(stage_);
    if (due > 0 && hand_.update(stage_)) qdm_js_set_hand_pointer(hand_.shape() == PointerShape::Hand ? 1 : 0);
    if (quitting_ || !handler_) {
        // The flags are reset and the loop stopped before the quit handler runs, so it finds the
        // host no longer running.
        running_ = false;
        quitting_ = false;
        qdm_js_stop_loop();
        if (quitHandler_) quitHandler_();
    }
}

} // namespace host

// The page's events, delivered between ticks.
extern "C" {

EMSCRIPTEN_KEEPALIVE void qdm_browser_frame(double nowMs) {
    if (auto* h = host::BrowserHost::current()) h->frame(nowMs);
}

EMSCRIPTEN_KEEPALIVE void qdm_browser_audio_ended(int channel) {
    if (auto* h = host::BrowserHost::current()) h->browserAudio().ended(channel);
}

// kind: 0 key down, 1 key up, 2 move, 3 button down, 4 button up, 5 wheel,
// 6 pointer left, 7 focus in, 8 focus out.
EMSCRIPTEN_KEEPALIVE void qdm_browser_input(int kind, int a, int b) {
    auto* h = host::BrowserHost::current();
    // The hand pointer is told even when no listener is set, because the return below comes after
    // it.
    if (h && kind == 2) h->handPointer().moveTo(a, b);
    if (h && kind == 6) h->handPointer().leave();
    host::InputListener* l = h ? h->inputListener() : nullptr;
    if (!l) return;
    switch (kind) {
    case 0: l->onKeyDown(a); break;
    case 1: l->onKeyUp(a); break;
    case 2: l->onMouseMove(a, b); break;
    case 3: l->onMouseDown(); break;
    case 4: l->onMouseUp(); break;
    case 5: l->onMouseWheel(a); break;
    case 6: l->onPointerLeave(); break;
    case 7: l->onFocusIn(); break;
    case 8: l->onFocusOut(); break;
    default: break;
    }
}

}
