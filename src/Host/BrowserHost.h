// The host inside a web page: the display tree drawn on the page's canvas,
// the tick from the page's animation frames at the program's rate, the
// page's keyboard, mouse, wheel and focus, and Web Audio. run() starts the
// animation frames and returns at once: a page never blocks.
#pragma once

#include <algorithm>
#include <functional>
#include <memory>

#include "Host/BrowserAudio.h"
#include "Host/BrowserPage.h"
#include "Host/BrowserRenderer.h"
#include "Host/HandPointer.h"
#include "Host/Host.h"

namespace host {

class BrowserHost : public Host {
public:
    // Ticks run late by more than this many are dropped rather than caught up.
    static constexpr int kMaxTicksPerFrame = 4;

    BrowserHost();
    ~BrowserHost() override;

    // The one host of the page, which the page's events reach (or null).
    static BrowserHost* current();

    Container& stage() override { return stage_; }
    // Rates are kept within 1..1000.
    void setTickRate(int ticksPerSecond) override;
    int tickRate() const override { return rate_; }
    void setTickHandler(std::function<void()> handler) override { handler_ = std::move(handler); }
    int64_t timeMs() const override;

    void setInputListener(InputListener* listener) override { listener_ = listener; }
    InputListener* inputListener() const { return listener_; }
    // The page's pointer moves and leaves reach it before the listener.
    HandPointer& handPointer() { return hand_; }
    bool hasFocus() const override;
    void showPointer(bool shown) override;
    void setStretchToWindow(bool stretch) override;
    Audio& audio() override { return audio_; }
    BrowserAudio& browserAudio() { return audio_; }
    // Its channels are polled before every tick.
    Page& page() override { return page_; }
    // Debug lines go to the page's console.
    void debug(std::string_view utf8Line) override;

    int run() override;
    void quit() override;
    // Draws the stage on the page's canvas; there is no bitmap to give back.
    std::unique_ptr<Bitmap> renderStage() override;

    // A virtual clock, as the headless host keeps: one tick per animation
    // frame and n ticks at rate r read n * 1000 / r, so a page plays the
    // same way on every run (tests compare it with the native render).
    void setVirtualClock(bool on) { virtual_ = on; }
    // With the virtual clock: this many ticks an animation frame, each
    // drawn (benchmarks measure the page's frames per second so).
    void setTicksPerFrame(int ticks) { ticksPerFrame_ = std::max(ticks, 1); }
    // Called once after quit(), when the loop has stopped.
    void setQuitHandler(std::function<void()> handler) { quitHandler_ = std::move(handler); }

    // One animation frame at the page's time nowMs: the channels that ended
    // are told, the ticks that are due run, the stage is drawn.
    void frame(double nowMs);

private:
    void tick();

    Container stage_;
    BrowserAudio audio_;
    BrowserPage page_;
    BrowserRenderer renderer_;
    HandPointer hand_;
    std::function<void()> handler_;
    std::function<void()> quitHandler_;
    InputListener* listener_ = nullptr;
    int rate_ = 60;
    bool virtual_ = false;
    int ticksPerFrame_ = 1;
    bool running_ = false;
    bool quitting_ = false;
    // Clock: baseMs_ at the last change of rate, plus the ticks run at the
    // current rate (virtual), or the page's time since then (real).
    double startMs_ = 0;
    int64_t baseMs_ = 0;
    int64_t ticksAtRate_ = 0;
    double rateSinceMs_ = 0;
};

} // namespace host
