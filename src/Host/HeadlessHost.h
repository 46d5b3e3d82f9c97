// The host without a window: a virtual clock that advances one tick period
// per tick, offscreen rendering, audio mixed in memory along the clock, and
// input injected by the caller.
#pragma once

#include <memory>

#include "Host/HandPointer.h"
#include "Host/Host.h"
#include "Host/SoftwareMixer.h"

namespace host {

class CairoRenderer;

class HeadlessHost : public Host {
public:
    HeadlessHost();
    ~HeadlessHost() override;

    Container& stage() override { return stage_; }
    // Rates are kept within 1..1000.
    void setTickRate(int ticksPerSecond) override;
    int tickRate() const override { return rate_; }
    void setTickHandler(std::function<void()> handler) override { handler_ = std::move(handler); }
    int64_t timeMs() const override { return baseMs_ + ticksAtRate_ * 1000 / rate_; }

    void setInputListener(InputListener* listener) override { listener_ = listener; }
    bool hasFocus() const override { return focused_; }
    void showPointer(bool shown) override { pointerShown_ = shown; }
    void setStretchToWindow(bool stretch) override { stretch_ = stretch; }
    // Debug lines go to stderr, or to the sink once one is set (tests read
    // them there).
    void debug(std::string_view utf8Line) override;
    void setDebugSink(std::function<void(std::string_view)> sink) { debugSink_ = std::move(sink); }
    Audio& audio() override { return mixer_; }
    // The native page until another is set; its channels are polled before
    // every tick.
    Page& page() override { return *page_; }
    void setPage(std::unique_ptr<Page> page) { page_ = std::move(page); }
    // The mixer behind audio(): after each tick's handler it mixes that
    // tick's period, so a sound started during tick n sounds from the
    // clock's time at the start of tick n.
    SoftwareMixer& mixer() { return mixer_; }

    // Ticks until quit(); returns at once when there is no tick handler,
    // since nothing could ever call quit() then.
    int run() override;
    void quit() override { quitting_ = true; }
    std::unique_ptr<Bitmap> renderStage() override;
    // The bands the renderer draws side by side; 0 (the default) sizes them
    // to the shared render pool.
    void setRenderThreads(int threads);

    // One tick: the before-tick hook runs (input arrives between ticks),
    // the clock advances, then the handler runs.
    void step();
    void setBeforeTick(std::function<void()> hook) { beforeTick_ = std::move(hook); }
    int64_t ticks() const { return ticks_; }
    bool pointerShown() const { return pointerShown_; }
    // The shape a window would show: tested after every tick and pointer move.
    PointerShape pointerShape() const { return hand_.shape(); }
    bool stretchToWindow() const { return stretch_; }

    // Input as a window would deliver it; focusIn/focusOut also set the flag.
    void keyDown(int keyCode);
    void keyUp(int keyCode);
    void mouseMove(int x, int y);
    void mouseDown();
    void mouseUp();
    void wheel(int delta);
    void pointerLeave();
    void focusIn();
    void focusOut();

private:
    // Mixer frames the clock has reached.
    int64_t mixTarget() const;

    Container stage_;
    SoftwareMixer mixer_;
    HandPointer hand_;
    std::unique_ptr<Page> page_;
    std::unique_ptr<CairoRenderer> renderer_;
    int renderThreads_ = 0;
    std::function<void()> handler_;
    std::function<void()> beforeTick_;
    std::function<void(std::string_view)> debugSink_;
    InputListener* listener_ = nullptr;
    int rate_ = 60;
    int64_t ticks_ = 0;
    // The clock is baseMs_ plus the ticks run at the current rate, so a
    // change of rate keeps the time reached.
    int64_t baseMs_ = 0;
    // Likewise the mixer's frames.
    int64_t baseFrames_ = 0;
    int64_t ticksAtRate_ = 0;
    bool quitting_ = false;
    bool focused_ = true;
    bool pointerShown_ = true;
    bool stretch_ = false;
};

} // namespace host
