// A script of input events for the headless host: one event a line, each at
// a tick counted from 1, the first tick after the application is ready.
//
//   TICK key-down CODE     TICK key-up CODE      (CODE: host key code)
//   TICK mouse-move X Y    (application-area pixels)
//   TICK mouse-down        TICK mouse-up         TICK wheel DELTA
//   TICK focus-out         TICK focus-in
//
// '#' starts a comment; blank lines are skipped.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace host {

class HeadlessHost;

// A script that does not parse; line counts from 1.
class InputScriptError : public std::runtime_error {
public:
    InputScriptError(int line, const std::string& message) : std::runtime_error(message), line(line) {}
    int line;
};

class InputScript {
public:
    enum class Kind { KeyDown, KeyUp, MouseMove, MouseDown, MouseUp, Wheel, FocusOut, FocusIn };

    struct Event {
        int64_t tick = 0;
        Kind kind = Kind::KeyDown;
        int a = 0; // key code, x or wheel delta
        int b = 0; // y
        int line = 0;

        bool operator==(const Event&) const = default;
    };

    // The largest tick and key code a script may name.
    static constexpr int64_t MAX_TICK = 0x7FFFFFFF;
    static constexpr int MAX_KEY_CODE = 0xFFFF;

    // Raises InputScriptError for the first line that does not parse.
    static InputScript parse(std::string_view text);

    // In file order.
    const std::vector<Event>& events() const { return events_; }
    bool empty() const { return events_.empty(); }

    // Hands the host every event not yet delivered whose tick is at most
    // tick, in tick order and, within a tick, in file order.
    void deliverUpTo(int64_t tick, HeadlessHost& host);

private:
    std::vector<Event> events_;
    // Indices into events_ in delivery order, and how many went out.
    std::vector<size_t> order_;
    size_t delivered_ = 0;
};

} // namespace host
