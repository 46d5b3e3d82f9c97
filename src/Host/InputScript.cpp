/*
 * Turns script text into events and plays them into a headless host. parse() cuts the text into
 * lines and words, and parseLine() checks a line against kEvents and throws when it does not fit.
 * A sorted index then gives the delivery order while the events stay in file order. deliverUpTo()
 * walks that index with delivered_, so an event goes out once.
 */
#include "Host/InputScript.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <numeric>
#include <optional>

#include "Host/HeadlessHost.h"

namespace host {

namespace {

// The words are views into line, so the script text must outlive them.
std::vector<std::string_view> words(std::string_view line) {
    std::vector<std::string_view> out;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
            ++i;
        const size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t')
            ++i;
        if (i > start) out.push_back(line.substr(start, i - start));
    }
    return out;
}

// A whole decimal number in [low, high]; nothing for anything else.
std::optional<int64_t> number(std::string_view word, int64_t low, int64_t high) {
    int64_t v = 0;
    const char* end = word.data() + word.size();
    auto [ptr, ec] = std::from_chars(word.data(), end, v);
    // from_chars takes a minus sign but no plus; ptr != end turns down a number with a tail, such
    // as 12x.
    if (ec != std::errc() || ptr != end || v < low || v > high) return std::nullopt;
    return v;
}

std::string quoted(std::string_view word) {
    return "\"" + std::string(word) + "\"";
}

struct EventName {
    std::string_view name;
    InputScript::Kind kind;
    int arguments;
};

// The last column is the exact count: parseLine() refuses extra words by it, while the switch
// there refuses missing ones.
constexpr EventName kEvents[] = {
    {"key-down", InputScript::Kind::KeyDown, 1},     {"key-up", InputScript::Kind::KeyUp, 1},
    {"mouse-move", InputScript::Kind::MouseMove, 2}, {"mouse-down", InputScript::Kind::MouseDown, 0},
    {"mouse-up", InputScript::Kind::MouseUp, 0},     {"wheel", InputScript::Kind::Wheel, 1},
    {"focus-out", InputScript::Kind::FocusOut, 0},   {"focus-in", InputScript::Kind::FocusIn, 0},
};

// Held as int64_t for number(), whose range check then makes the casts to int lossless.
constexpr int64_t kIntMin = std::numeric_limits<int>::min();
constexpr int64_t kIntMax = std::numeric_limits<int>::max();

InputScript::Event parseLine(const std::vector<std::string_view>& w, int lineNo) {
    auto fail = [lineNo](const std::string& message) { return InputScriptError(lineNo, message); };

    InputScript::Event event;
    event.line = lineNo;
    const auto tick = number(w[0], 1, InputScript::MAX_TICK);
    if (!tick) {
        // A second reading with a range below 1 gives 0 or -5 its own message; a word or a tick
        // above MAX_TICK falls through to the other.
        if (number(w[0], std::numeric_limits<int64_t>::min(), 0))
            throw fail("tick " + std::string(w[0]) + " is before the first tick, 1");
        throw fail("expected a tick number from 1 to " + std::to_string(InputScript::MAX_TICK) + ", not " +
                   quoted(w[0]));
    }
    event.tick = *tick;
    if (w.size() < 2) throw fail("missing event after tick " + std::string(w[0]));

    const std::string_view name = w[1];
    const auto* found = std::find_if(std::begin(kEvents), std::end(kEvents),
                                     [&](const EventName& e) { return e.name == name; });
    if (found == std::end(kEvents)) throw fail("unknown event " + quoted(name));
    event.kind = found->kind;

    const size_t given = w.size() - 2;
    if (given > static_cast<size_t>(found->arguments)) {
        // For "3 mouse-move 1 2 9", given is 3 and extra is 4, so the message reads: unexpected
        // "9" after mouse-move 1 2.
        const size_t extra = 2 + static_cast<size_t>(found->arguments);
        std::string before(name);
        for (size_t i = 2; i < extra; ++i)
            before += " " + std::string(w[i]);
        throw fail("unexpected " + quoted(w[extra]) + " after " + before);
    }

    switch (found->kind) {
    case InputScript::Kind::KeyDown:
    case InputScript::Kind::KeyUp: {
        if (given < 1) throw fail(std::string(name) + " needs a key code");
        const auto code = number(w[2], 0, InputScript::MAX_KEY_CODE);
        if (!code)
            throw fail("key code must be a number from 0 to " + std::to_string(InputScript::MAX_KEY_CODE) +
                       ", not " + quoted(w[2]));
        event.a = static_cast<int>(*code);
        break;
    }
    case InputScript::Kind::MouseMove: {
        if (given < 2) throw fail("mouse-move needs X and Y");
        const auto x = number(w[2], kIntMin, kIntMax);
        if (!x) throw fail("X must be a whole number, not " + quoted(w[2]));
        const auto y = number(w[3], kIntMin, kIntMax);
        if (!y) throw fail("Y must be a whole number, not " + quoted(w[3]));
        event.a = static_cast<int>(*x);
        event.b = static_cast<int>(*y);
        break;
    }
    case InputScript::Kind::Wheel: {
        if (given < 1) throw fail("wheel needs a delta");
        const auto delta = number(w[2], kIntMin, kIntMax);
        if (!delta) throw fail("wheel delta must be a whole number, not " + quoted(w[2]));
        event.a = static_cast<int>(*delta);
        break;
    }
    // The events without arguments leave a and b at 0.
    default:
        break;
    }
    return event;
}

} // namespace

InputScript InputScript::parse(std::string_view text) {
    InputScript script;
    int lineNo = 0;
    size_t pos = 0;
    // With <=, a text ending in a newline yields one more, empty line, which is skipped; pos
    // passes text.size() after the last line and ends the loop.
    while (pos <= text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        ++lineNo;
        if (const size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
        // words() does not split at a carriage return, so one left here would cling to the last
        // word and make "4 key-up 65" fail.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        const auto w = words(line);
        if (w.empty()) continue;
        script.events_.push_back(parseLine(w, lineNo));
    }
    script.order_.resize(script.events_.size());
    std::iota(script.order_.begin(), script.order_.end(), size_t{0});
    // Stable, so events of one tick keep their file order: ticks 5, 2, 5 give the order 1, 0, 2.
    std::stable_sort(script.order_.begin(), script.order_.end(),
                     [&](size_t a, size_t b) { return script.events_[a].tick < script.events_[b].tick; });
    return script;
}

void InputScript::deliverUpTo(int64_t tick, HeadlessHost& host) {
    // Events of ticks passed over are caught up here, and a smaller tick than before delivers
    // nothing new.
    while (delivered_ < order_.size() && events_[order_[delivered_]].tick <= tick) {
        const Event& e = events_[order_[delivered_]];
        // Counted before the call, so a listener that gets back here does not receive the same
        // event again.
        ++delivered_;
        switch (e.kind) {
        case Kind::KeyDown:
            host.keyDown(e.a);
            break;
        case Kind::KeyUp:
            host.keyUp(e.a);
            break;
        case Kind::MouseMove:
            host.mouseMove(e.a, e.b);
            break;
        case Kind::MouseDown:
            host.mouseDown();
            break;
        case Kind::MouseUp:
            host.mouseUp();
            break;
        case Kind::Wheel:
            host.wheel(e.a);
            break;
        case Kind::FocusOut:
            host.focusOut();
            break;
        case Kind::FocusIn:
            host.focusIn();
            break;
        }
    }
}

} // namespace host
