// The headless host's input script: the parser on good and bad lines, and
// delivery to the host's listener before the tick each event names.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Host/HeadlessHost.h"
#include "Host/InputScript.h"
#include "Support/InputRecorder.h"

namespace {

using host::InputScript;
using Kind = host::InputScript::Kind;
using Event = host::InputScript::Event;

Event ev(int64_t tick, Kind kind, int line, int a = 0, int b = 0) {
    Event e;
    e.tick = tick;
    e.kind = kind;
    e.a = a;
    e.b = b;
    e.line = line;
    return e;
}

// The events are expected in file order, and an empty list means the text parses without error to
// nothing at all.
struct GoodCase {
    std::string name;
    std::string text;
    std::vector<Event> events;
};

TEST(InputScriptParse, GoodScripts) {
    const GoodCase cases[] = {
        {"empty", "", {}},
        {"blank and comment lines", "\n   \n\t\n# a comment\n   # indented\n", {}},
        {"every event",
         "1 key-down 65\n"
         "2 key-up 65\n"
         "3 mouse-move 100 -20\n"
         "4 mouse-down\n"
         "5 mouse-up\n"
         "6 wheel -3\n"
         "7 focus-out\n"
         "8 focus-in\n",
         {ev(1, Kind::KeyDown, 1, 65), ev(2, Kind::KeyUp, 2, 65), ev(3, Kind::MouseMove, 3, 100, -20),
          ev(4, Kind::MouseDown, 4), ev(5, Kind::MouseUp, 5), ev(6, Kind::Wheel, 6, -3),
          ev(7, Kind::FocusOut, 7), ev(8, Kind::FocusIn, 8)}},
        {"comment after an event, tabs and extra spaces",
         "  10\tkey-down   13   # Return\n",
         {ev(10, Kind::KeyDown, 1, 13)}},
        {"comment glued to the event", "3 mouse-down#click\n", {ev(3, Kind::MouseDown, 1)}},
        {"line numbers count the skipped lines", "# head\n\n5 wheel 1\n", {ev(5, Kind::Wheel, 3, 1)}},
        {"CRLF line ends and no final newline",
         "1 key-down 32\r\n2 key-up 32",
         {ev(1, Kind::KeyDown, 1, 32), ev(2, Kind::KeyUp, 2, 32)}},
        {"limits",
         "2147483647 key-down 65535\n1 mouse-move -2147483648 2147483647\n1 wheel 0\n1 key-up 0\n",
         {ev(2147483647, Kind::KeyDown, 1, 65535), ev(1, Kind::MouseMove, 2, INT32_MIN, INT32_MAX),
          ev(1, Kind::Wheel, 3, 0), ev(1, Kind::KeyUp, 4, 0)}},
        {"ticks out of order are kept in file order",
         "5 mouse-down\n2 mouse-up\n",
         {ev(5, Kind::MouseDown, 1), ev(2, Kind::MouseUp, 2)}},
        {"leading zeros", "007 key-down 065\n", {ev(7, Kind::KeyDown, 1, 65)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // An error thrown by the parser is turned into a failure of this case only, so the cases
        // after it still run and the log shows the line and message the parser gave.
        try {
            EXPECT_EQ(InputScript::parse(c.text).events(), c.events);
        } catch (const host::InputScriptError& e) {
            ADD_FAILURE() << "line " << e.line << ": " << e.what();
        }
    }
}

struct BadCase {
    std::string text;
    int line;
    std::string message;
};

// Messages are compared in full, so rewording one in the parser means changing it here too. The
// tick cases split in two: 0 and -4 are read as numbers and refused as too early, while
// 2147483648, one above the largest tick, gets the same message as text that is no number.
TEST(InputScriptParse, BadLinesNameTheirLine) {
    const BadCase cases[] = {
        {"key-down 65\n", 1, "expected a tick number from 1 to 2147483647, not \"key-down\""},
        {"0 key-down 65\n", 1, "tick 0 is before the first tick, 1"},
        {"-4 mouse-down\n", 1, "tick -4 is before the first tick, 1"},
        {"2147483648 mouse-down\n", 1, "expected a tick number from 1 to 2147483647, not \"2147483648\""},
        {"1.5 mouse-down\n", 1, "expected a tick number from 1 to 2147483647, not \"1.5\""},
        {"+3 mouse-down\n", 1, "expected a tick number from 1 to 2147483647, not \"+3\""},
        {"# fine\n\n7\n", 3, "missing event after tick 7"},
        {"1 key-down 65\n2 keydown 65\n", 2, "unknown event \"keydown\""},
        {"1 KEY-DOWN 65\n", 1, "unknown event \"KEY-DOWN\""},
        {"1 key-down\n", 1, "key-down needs a key code"},
        {"1 key-up\n", 1, "key-up needs a key code"},
        {"1 key-down A\n", 1, "key code must be a number from 0 to 65535, not \"A\""},
        {"1 key-down -1\n", 1, "key code must be a number from 0 to 65535, not \"-1\""},
        {"1 key-down 65536\n", 1, "key code must be a number from 0 to 65535, not \"65536\""},
        {"1 key-down 0x41\n", 1, "key code must be a number from 0 to 65535, not \"0x41\""},
        {"1 key-down 65 66\n", 1, "unexpected \"66\" after key-down 65"},
        {"1 mouse-move 10\n", 1, "mouse-move needs X and Y"},
        {"1 mouse-move\n", 1, "mouse-move needs X and Y"},
        {"1 mouse-move x 10\n", 1, "X must be a whole number, not \"x\""},
        {"1 mouse-move 10 2.5\n", 1, "Y must be a whole number, not \"2.5\""},
        {"1 mouse-move 10 2147483648\n", 1, "Y must be a whole number, not \"2147483648\""},
        {"1 mouse-move 1 2 3\n", 1, "unexpected \"3\" after mouse-move 1 2"},
        {"1 mouse-down left\n", 1, "unexpected \"left\" after mouse-down"},
        {"1 mouse-up 1\n", 1, "unexpected \"1\" after mouse-up"},
        {"1 focus-in now\n", 1, "unexpected \"now\" after focus-in"},
        {"1 focus-out x\n", 1, "unexpected \"x\" after focus-out"},
        {"1 wheel\n", 1, "wheel needs a delta"},
        {"1 wheel up\n", 1, "wheel delta must be a whole number, not \"up\""},
        {"1 wheel 1 2\n", 1, "unexpected \"2\" after wheel 1"},
        {"1 mouse-down\r\n\r\n3 nothing\r\n", 3, "unknown event \"nothing\""},
        // The first bad line is the one reported.
        {"1 mouse-down\n2 bad\n3 worse\n", 2, "unknown event \"bad\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            InputScript::parse(c.text);
            // Reached only when parse returned without throwing. The failure is not fatal, so the
            // loop goes on to the next bad text.
            ADD_FAILURE() << "parsed";
        } catch (const host::InputScriptError& e) {
            EXPECT_EQ(e.line, c.line);
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
}

TEST(InputScriptDelivery, EventsComeBeforeTheirTickInFileOrder) {
    auto script = InputScript::parse("3 key-up 65\n"
                                     "1 key-down 65\n"
                                     "3 mouse-move 4 5\n"
                                     "2 wheel 1\n"
                                     "3 mouse-down\n"
                                     "5 focus-out\n"
                                     "9 mouse-up\n");
    host::HeadlessHost h;
    support::InputRecorder r;
    h.setInputListener(&r);
    std::vector<std::string> log;
    // Ticks counted from 1 by the host here.
    h.setBeforeTick([&] { script.deliverUpTo(h.ticks() + 1, h); });
    // Moves what the recorder received since the last tick into the log, then adds the tick's own
    // line, so the log shows on which side of a tick each event fell. Without the clear an event
    // would be logged again at every later tick.
    h.setTickHandler([&] {
        for (const auto& s : r.seen)
            log.push_back(s);
        r.seen.clear();
        log.push_back("tick " + std::to_string(h.ticks()));
    });
    // Six steps pass ticks 4 and 6, which have no events, and stop short of the mouse-up at tick
    // 9, which must not appear in the log.
    for (int i = 0; i < 6; ++i)
        h.step();
    EXPECT_EQ(log, (std::vector<std::string>{"down 65", "tick 1", "wheel 1", "tick 2", "up 65", "move 4,5",
                                             "press", "tick 3", "tick 4", "blur", "tick 5", "tick 6"}));
    EXPECT_FALSE(h.hasFocus()) << "focus-out goes through the host's own flag";
}

TEST(InputScriptDelivery, LateStartDeliversWhatIsDueAtOnceAndEachEventOnce) {
    auto script = InputScript::parse("1 key-down 1\n2 key-down 2\n4 key-down 4\n");
    host::HeadlessHost h;
    support::InputRecorder r;
    h.setInputListener(&r);
    // Ticks start at 1, so nothing is due at 0.
    script.deliverUpTo(0, h);
    EXPECT_TRUE(r.seen.empty());
    // Ticks 1 and 2 are both overdue and come in one call, in order; the event of tick 4 is held
    // back.
    script.deliverUpTo(3, h);
    EXPECT_EQ(r.seen, (std::vector<std::string>{"down 1", "down 2"}));
    // Repeating the same tick adds nothing, and the jump to 100 adds just the event of tick 4, so
    // the script remembers what it has delivered.
    script.deliverUpTo(3, h);
    script.deliverUpTo(100, h);
    EXPECT_EQ(r.seen, (std::vector<std::string>{"down 1", "down 2", "down 4"}));
}

} // namespace
