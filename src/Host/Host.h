// The platform as the runtime sees it. Two backends implement it: a headless
// one (virtual clock, offscreen rendering, no audio device) and an SDL2 one
// (window, real clock, input, audio). Nothing of SDL or cairo shows here.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "Host/Audio.h"
#include "Host/Bitmap.h"
#include "Host/Display.h"
#include "Host/Page.h"
#include "Host/Shape.h"

namespace host {

// Area the program draws into, in pixels.
constexpr int kStageWidth = 1280;
constexpr int kStageHeight = 720;

// Receives input between ticks. Key codes are host key codes, which follow
// the Windows virtual-key numbering (0..255); mouse positions are in stage
// pixels.
class InputListener {
public:
    virtual ~InputListener() = default;
    virtual void onKeyDown(int /*keyCode*/) {}
    virtual void onKeyUp(int /*keyCode*/) {}
    virtual void onMouseMove(int /*x*/, int /*y*/) {}
    virtual void onMouseDown() {}
    virtual void onMouseUp() {}
    virtual void onMouseWheel(int /*delta*/) {}
    virtual void onPointerLeave() {}
    virtual void onFocusIn() {}
    virtual void onFocusOut() {}
};

class Host {
public:
    virtual ~Host() = default;

    // The root of the display tree: the 1280 x 720 stage.
    virtual Container& stage() = 0;

    // Tick callback, called rate times a second once run() is entered.
    virtual void setTickRate(int ticksPerSecond) = 0;
    virtual int tickRate() const = 0;
    virtual void setTickHandler(std::function<void()> handler) = 0;
    // Milliseconds since the host started. In the headless backend the clock
    // is virtual: after n ticks at rate r it reads n * 1000 / r (integer
    // division of the product, so it never drifts).
    virtual int64_t timeMs() const = 0;

    // At most one listener per role; nullptr removes it.
    virtual void setInputListener(InputListener* listener) = 0;
    virtual bool hasFocus() const = 0;
    virtual void showPointer(bool shown) = 0;
    // Scale the stage to the window size (window backend only).
    virtual void setStretchToWindow(bool stretch) = 0;

    // Sound playback. Its completion notices arrive between ticks.
    virtual Audio& audio() = 0;
    // The hosting page and what goes with it (Host/Page.h): natively a page
    // that is not there, desktop channels and a file store.
    virtual Page& page() = 0;

    // Debug text output (stderr).
    virtual void debug(std::string_view utf8Line) = 0;

    // Runs ticks until quit() is called or the user closes the window.
    // Returns 0 on a normal end.
    virtual int run() = 0;
    virtual void quit() = 0;

    // Renders the whole display tree into a stage-sized bitmap.
    virtual std::unique_ptr<Bitmap> renderStage() = 0;
};

// Writes a bitmap as PNG; false (and a message in error) when it cannot.
bool writePng(const Bitmap& bitmap, const std::string& path, std::string* error = nullptr);
// Reads a PNG into a bitmap; nullptr when it cannot.
std::unique_ptr<Bitmap> readPng(const std::string& path, std::string* error = nullptr);
std::unique_ptr<Bitmap> readPngBytes(std::span<const uint8_t> bytes, std::string* error = nullptr);

std::unique_ptr<Host> createHeadlessHost();
// nullptr and a message in error when no display can be opened.
// A null page gives the native one with its defaults.
std::unique_ptr<Host> createWindowHost(const std::string& title, std::string* error,
                                       std::unique_ptr<Page> page = nullptr);

}  // namespace host
