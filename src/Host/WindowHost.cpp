// The window backend: one resizable SDL window showing the stage, ticks on
// the real clock, input from the window system.
#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <iostream>

#include "Host/CairoRenderer.h"
#include "Host/HandPointer.h"
#include "Host/Host.h"
#include "Host/KeyMap.h"
#include "Host/NativePage.h"
#include "Host/PointerEvents.h"
#include "Host/SdlAudio.h"
#include "Host/SoftwareMixer.h"

namespace host {

namespace {

// createWindowHost initialises this mask and the destructor, or a failing creation step, quits the
// same one. SDL counts references per subsystem, so the two must match.
constexpr Uint32 kSubsystems = SDL_INIT_VIDEO | SDL_INIT_TIMER;

// Owns the SDL window, renderer and texture that createWindowHost made, along with the stage drawn
// into them. run paces everything: it feeds SDL events to handle, which informs the listener, and
// calls tick, which settles sound, runs the handler and then draws.
class WindowHost : public Host {
public:
    // Takes over the three handles and the initialised subsystems, which the destructor releases.
    // The clock behind timeMs starts here, not in run.
    WindowHost(SDL_Window* window, SDL_Renderer* renderer, SDL_Texture* texture, std::unique_ptr<Page> page)
        : window_(window), sdlRenderer_(renderer), texture_(texture), renderer_(kStageWidth, kStageHeight),
          start_(SDL_GetTicks64()), page_(std::move(page)) {
        // page() dereferences page_ unchecked, so a null argument must be replaced here.
        if (!page_) page_ = std::make_unique<NativePage>();
        std::string why;
        // A missing device is not a failure: device_ stays null, and audio() and tick turn to
        // mixer_ instead.
        device_ = openSdlAudio(&why);
        if (!device_) debug("no audio device (" + why + "); sounds play silently");
        arrow_ = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW);
        hand_ = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_HAND);
    }
    ~WindowHost() override {
        // Members are destroyed after this body, when SDL is already torn down, so the device has
        // to be closed by hand first.
        device_.reset();
        SDL_FreeCursor(hand_);
        SDL_FreeCursor(arrow_);
        // Reverse order of creation. Destroying the renderer also frees its textures, so the
        // texture could not be destroyed after it.
        SDL_DestroyTexture(texture_);
        SDL_DestroyRenderer(sdlRenderer_);
        SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(kSubsystems);
    }

    Container& stage() override { return stage_; }
    // The lower bound keeps run from dividing by zero, the upper one keeps a period at 1 ms or
    // more. A running loop picks the change up on its next pass.
    void setTickRate(int ticksPerSecond) override { rate_ = std::clamp(ticksPerSecond, 1, 1000); }
    int tickRate() const override { return rate_; }
    void setTickHandler(std::function<void()> handler) override { handler_ = std::move(handler); }
    int64_t timeMs() const override { return static_cast<int64_t>(SDL_GetTicks64() - start_); }

    void setInputListener(InputListener* listener) override { listener_ = listener; }
    bool hasFocus() const override { return focused_; }
    void showPointer(bool shown) override { SDL_ShowCursor(shown ? SDL_ENABLE : SDL_DISABLE); }
    void setStretchToWindow(bool stretch) override { stretch_ = stretch; }
    void debug(std::string_view utf8Line) override { std::cerr << utf8Line << '\n'; }
    // device_ is settled in the constructor and kept until destruction, so callers get the same
    // object for the host's whole life.
    Audio& audio() override {
        if (device_) return *device_;
        return mixer_;
    }
    Page& page() override { return *page_; }

    int run() override;
    // Only raises a flag: run leaves its loop at the next check, and a tick whose handler calls
    // this skips its drawing.
    void quit() override { quitting_ = true; }
    // Draws the stage as it is now into the buffer tick also uses, without presenting it, so the
    // window keeps its last picture.
    std::unique_ptr<Bitmap> renderStage() override {
        renderer_.render(stage_);
        return renderer_.toBitmap();
    }

private:
    void drainEvents() {
        SDL_Event event;
        while (SDL_PollEvent(&event))
            handle(event);
    }
    void handle(const SDL_Event& event);
    void tick();
    void present();
    void showPointerShape();
    // Window coordinates to stage pixels.
    void toStage(int& x, int& y) const;

    SDL_Window* window_;
    SDL_Renderer* sdlRenderer_;
    SDL_Texture* texture_;
    CairoRenderer renderer_;
    Container stage_;
    std::unique_ptr<DeviceAudio> device_;
    // Without a device, sounds are mixed silently so they still end on time.
    SoftwareMixer mixer_;
    std::function<void()> handler_;
    InputListener* listener_ = nullptr;
    PointerEvents pointer_;
    HandPointer handPointer_;
    // Either may be null where the window system has no such cursor.
    SDL_Cursor* arrow_ = nullptr;
    SDL_Cursor* hand_ = nullptr;
    Uint64 start_;
    std::unique_ptr<Page> page_;
    int rate_ = 60;
    bool stretch_ = false;
    bool focused_ = true;
    bool quitting_ = false;
};

int WindowHost::run() {
    // Tick n is due n periods after the anchor. A tick that ends past the
    // next one's due time moves the anchor to now: the next tick follows at
    // once, and the ones missed are dropped rather than run in a burst.
    int rate = rate_;
    // With n at 0 the first tick is due immediately.
    Uint64 anchor = SDL_GetTicks64();
    Uint64 lastTick = anchor;
    Uint64 n = 0;
    while (!quitting_) {
        // A new rate counts from the start of the last tick. If the old anchor and n were kept,
        // 600 ticks at 60 a second followed by a change to 30 would put the next tick at 20 s
        // instead of just after 10 s.
        if (rate != rate_) {
            rate = rate_;
            anchor = lastTick;
            n = 1;
        }
        // Multiplying before dividing keeps rounding from adding up: at 60 ticks a second the due
        // times are 16, 33 and 50 ms after the anchor, not 16, 32 and 48.
        Uint64 due = anchor + n * 1000 / Uint64(rate);
        Uint64 now = SDL_GetTicks64();
        if (now < due) {
            SDL_Event event;
            // An event ends the wait early, and it may have changed the rate or asked to quit, so
            // the loop starts over rather than ticking. The wait is at most one period, 1000 ms,
            // and fits an int.
            if (SDL_WaitEventTimeout(&event, static_cast<int>(due - now))) handle(event);
            drainEvents();
            continue;
        }
        // When ticks run late the waiting branch is not entered, so this is where input still gets
        // read.
        drainEvents();
        if (quitting_) break;
        lastTick = SDL_GetTicks64();
        tick();
        ++n;
        now = SDL_GetTicks64();
        // At 50 ticks a second, a tick due at 20 ms that ends at 45 has overrun the one due at 40.
        // The anchor becomes 45, the next tick runs now and the one after it is due at 65.
        if (anchor + n * 1000 / Uint64(rate) < now) {
            anchor = now;
            n = 0;
        }
    }
    // Cleared so that run can be called again.
    quitting_ = false;
    return 0;
}

// The silent mixer is advanced by the frames due since the start less those already mixed, so
// rounding in one tick is made up in a later one.
void WindowHost::tick() {
    // Sounds that ended since the last tick tell their owners first.
    if (device_)
        device_->deliver();
    else
        mixer_.advance(timeMs() * SoftwareMixer::kRate / 1000 - mixer_.framesMixed());
    page_->pollChannels();
    if (handler_) handler_();
    // A handler that quits leaves the last presented picture in the window.
    if (quitting_) return;
    renderer_.render(stage_);
    present();
    showPointerShape();
}

// Checked each tick and not just on mouse motion, because the stage can change under a resting
// pointer.
void WindowHost::showPointerShape() {
    if (!handPointer_.update(stage_)) return;
    SDL_Cursor* cursor = handPointer_.shape() == PointerShape::Hand ? hand_ : arrow_;
    if (cursor != nullptr) SDL_SetCursor(cursor);
}

void WindowHost::present() {
    SDL_UpdateTexture(texture_, nullptr, renderer_.data(), renderer_.stride());
    // Clearing to black matters when the stage is not stretched, since a larger window then has
    // areas it does not cover.
    SDL_SetRenderDrawColor(sdlRenderer_, 0, 0, 0, 255);
    SDL_RenderClear(sdlRenderer_);
    // Unstretched, the stage keeps its own size at the window's top left corner. A null target
    // rectangle fills the whole window instead. toStage has to undo the same mapping.
    SDL_Rect stageRect{0, 0, kStageWidth, kStageHeight};
    SDL_RenderCopy(sdlRenderer_, texture_, nullptr, stretch_ ? nullptr : &stageRect);
    SDL_RenderPresent(sdlRenderer_);
}

// Unstretched coordinates already match and may lie outside the stage. Stretched ones are scaled:
// in a window twice the stage's width, x 300 becomes 150. A zero window size leaves the value
// alone, avoiding a division by zero.
void WindowHost::toStage(int& x, int& y) const {
    if (!stretch_) return;
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    if (w > 0) x = static_cast<int>(int64_t(x) * kStageWidth / w);
    if (h > 0) y = static_cast<int>(int64_t(y) * kStageHeight / h);
}

// Quit, close, focus and leave are dealt with first because they change the host's own state even
// when no listener is set.
void WindowHost::handle(const SDL_Event& event) {
    switch (event.type) {
    case SDL_QUIT:
        quitting_ = true;
        return;
    case SDL_WINDOWEVENT:
        switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
            quitting_ = true;
            return;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            // Set before the listener is told, so hasFocus() already answers correctly inside the
            // callback.
            focused_ = true;
            if (listener_) listener_->onFocusIn();
            return;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            focused_ = false;
            if (listener_) listener_->onFocusOut();
            return;
        case SDL_WINDOWEVENT_LEAVE:
            handPointer_.leave();
            if (listener_) listener_->onPointerLeave();
            return;
        default:
            return;
        }
    default:
        break;
    }
    // Without a listener, mouse positions do not reach handPointer_ either.
    if (!listener_) return;
    switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        // Auto-repeated presses go through as well: the runtime tells them
        // from genuine presses by its own key state.
        int code = hostKeyFromSdl(event.key.keysym.sym);
        // 0 stands for a key with no host code.
        if (code == 0) return;
        if (event.type == SDL_KEYDOWN)
            listener_->onKeyDown(code);
        else
            listener_->onKeyUp(code);
        return;
    }
    case SDL_MOUSEMOTION: {
        int x = event.motion.x, y = event.motion.y;
        toStage(x, y);
        handPointer_.moveTo(x, y);
        pointer_.move(*listener_, x, y);
        return;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        if (event.button.button != SDL_BUTTON_LEFT) return;
        int x = event.button.x, y = event.button.y;
        toStage(x, y);
        // A click also updates the position, in case no motion event came before it.
        handPointer_.moveTo(x, y);
        if (event.type == SDL_MOUSEBUTTONDOWN)
            pointer_.press(*listener_, x, y);
        else
            pointer_.release(*listener_, x, y);
        return;
    }
    case SDL_MOUSEWHEEL: {
        // Flipped scrolling reports the opposite sign, so y -1 becomes 1. A purely horizontal
        // scroll gives 0 and is dropped.
        int delta = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.y : event.wheel.y;
        if (delta != 0) listener_->onMouseWheel(delta);
        return;
    }
    default:
        return;
    }
}

// Must run before any cleanup, since later SDL calls can replace the message SDL_GetError returns.
void setError(std::string* error, const std::string& what) {
    if (error) *error = what + ": " + SDL_GetError();
}

} // namespace

// SDL falls back to its offscreen driver when no display server runs; a
// window nobody can see is no window. An explicit SDL_VIDEODRIVER is obeyed.
static bool displayAvailable(std::string* error) {
    const char* forced = std::getenv("SDL_VIDEODRIVER");
    if (forced && *forced) return true;
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    // A variable that is set but empty counts as unset.
    if ((x11 && *x11) || (wayland && *wayland)) return true;
    if (error) *error = "no display found (neither DISPLAY nor WAYLAND_DISPLAY is set)";
    return false;
}

// Each failing step releases what the earlier ones made, in reverse order, and returns null. On
// success the host owns it all.
std::unique_ptr<Host> createWindowHost(const std::string& title, std::string* error, std::unique_ptr<Page> page) {
    if (!displayAvailable(error)) return nullptr;
    if (SDL_InitSubSystem(kSubsystems) != 0) {
        setError(error, "cannot open a display");
        return nullptr;
    }
    SDL_Window* window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          kStageWidth, kStageHeight, SDL_WINDOW_RESIZABLE);
    if (!window) {
        setError(error, "cannot open a window");
        SDL_QuitSubSystem(kSubsystems);
        return nullptr;
    }
    // SDL reads this hint when a texture is created, so it has to come before SDL_CreateTexture.
    // It smooths the stretched stage.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
    if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer) {
        setError(error, "cannot draw into the window");
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(kSubsystems);
        return nullptr;
    }
    // cairo's ARGB32 is a native-endian 0xAARRGGBB word, which is SDL's ARGB8888.
    SDL_Texture* texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                             kStageWidth, kStageHeight);
    if (!texture) {
        setError(error, "cannot make the stage texture");
        SDL_DestroyRenderer(renderer);
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(kSubsystems);
        return nullptr;
    }
    return std::make_unique<WindowHost>(window, renderer, texture, std::move(page));
}

} // namespace host
