// Writes down what reaches a host's input listener, one line a call.
#pragma once

#include <string>
#include <vector>

#include "Host/Host.h"

namespace support {

// Every override appends one entry to seen, so the vector keeps the order of the calls and a test
// can compare a whole sequence at once. A move to (3, 4) and then a press leave "move 3,4" and
// "press".
struct InputRecorder : host::InputListener {
    std::vector<std::string> seen;
    void onKeyDown(int k) override { seen.push_back("down " + std::to_string(k)); }
    void onKeyUp(int k) override { seen.push_back("up " + std::to_string(k)); }
    void onMouseMove(int x, int y) override { seen.push_back("move " + std::to_string(x) + "," + std::to_string(y)); }
    void onMouseDown() override { seen.push_back("press"); }
    void onMouseUp() override { seen.push_back("release"); }
    void onMouseWheel(int d) override { seen.push_back("wheel " + std::to_string(d)); }
    void onPointerLeave() override { seen.push_back("leave"); }
    void onFocusIn() override { seen.push_back("focus"); }
    void onFocusOut() override { seen.push_back("blur"); }
};

} // namespace support
