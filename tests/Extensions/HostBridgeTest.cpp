// The host-page bridge played from data files on the headless host with a
// scripted page: its conditions, actions and expressions, the address rules
// and the local channels.
#include <cmath>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>

#include "Application/CRunApp.h"
#include "Application/CRunFrame.h"
#include "Extensions/CExtLoader.h"
#include "Extensions/CExtension.h"
#include "Extensions/CRunHostBridge.h"
#include "Objects/CActive.h"
#include "Objects/CCounter.h"
#include "RunLoop/CRun.h"
#include "Events/EventBlockFixture.h"
#include "TestPage.h"
#include "Actions/CActExtension.h"
#include "Conditions/CCndExtension.h"
#include "Services/CBinaryFile.h"
#include "Services/Utf.h"
#include "Support/Played.h"
#include "writer/EventWriter.h"
#include "writer/JsonDescription.h"

namespace {

using Bridge = CRunHostBridge;

// The bridge is kind 35 (handle 3 of the extension list), definition 5, in
// slot 0; a counter (definition 6) in slot 1 takes expression results; an
// active object (definition 7) is in slot 2.
// Lines that test a trigger run when global value 0 equals their number
// and set it back to 0.
writer::AppDesc game(const std::string& lines) {
    // The event lines are spliced into the JSON, so they must be a complete array, "[]" for none.
    // The extension's handle 3 gives the object type 35, as 32 + 3. The counter's bounds of a
    // million either way limit the results a test can read through it.
    const std::string text = R"({
      "header": { "frameRate": 50 },
      "globalValues": [0, 0, 0, 0, 0, 0],
      "images": [{ "handle": 0, "width": 4, "height": 4, "color": "#FF0000" }],
      "extensions": [{ "handle": 3, "file": "Hostbridge.mfx" }],
      "objects": [
        { "handle": 5, "type": 35, "common": { "options": [] } },
        { "handle": 6, "type": 7, "common": { "options": ["OEFLAG_VALUES", "OEFLAG_SPRITES"],
                                              "display": { "type": "CTA_HIDDEN" },
                                              "counter": { "minimum": -1000000, "maximum": 1000000 } } },
        { "handle": 7, "type": 2, "common": { "animations": [{ "directions": [{ "frames": [0] }] }] } } ],
      "frames": [{ "levelObjects": [{ "oiHandle": 5 }, { "oiHandle": 6, "x": 10, "y": 10 },
                                    { "oiHandle": 7, "x": 50, "y": 50 }],
                   "events": { "lines": )" +
                             lines + "}}]}";
    return writer::parseAppDescription(nlohmann::json::parse(text), ".");
}

// A line run when global 0 equals n.
std::string when(int n, const std::string& actions) {
    // The condition is checked in each loop, so the line resets global 0 as its last action and
    // runs once per trigger. The actions are pasted in front of that reset with a comma between,
    // so they must be JSON objects joined by commas, without brackets, and at least one.
    return R"({ "conditions": [{ "name": "CND_COMPAREGINT_EQ", "flags": ["EVFLAGS_ALWAYS"],
                                "params": [{ "global": 0 }, { "value": )" +
           std::to_string(n) + R"( }] }],
               "actions": [)" +
           actions + R"(, { "name": "ACT_SETVARGINT", "params": [{ "global": 0 }, { "value": 0 }] }] })";
}

// Builds one action on the bridge object. The parameters are pasted in as they are and must
// already be a JSON array; free text has to go through text() first.
std::string bridgeAction(const std::string& name, const std::string& params = "[]") {
    return R"({ "name": ")" + name + R"(", "kind": 35, "oi": 5, "params": )" + params + "}";
}

// Gives the string as a JSON literal with its quotes and escapes, so that quotes and control
// characters in it cannot break the description around it.
std::string text(const std::string& s) {
    return nlohmann::json(s).dump();
}

// A running game with the bridge in it and a scripted page in place of a real one. The page is
// installed by the callback given to the base class, so it belongs to the host by the time the
// tests use it. Games given the same registry can reach each other's channels; without one, each
// game gets a registry of its own.
struct Played : support::Played {
    explicit Played(const std::string& lines, std::shared_ptr<pagetest::ChannelRegistry> registry = nullptr,
                    std::string domain = "example.org")
        : support::Played(game(lines), [&](statetest::Game& game) {
              game.host.setPage(std::make_unique<pagetest::TestPage>(
                  registry ? registry : std::make_shared<pagetest::ChannelRegistry>(), std::move(domain)));
          }) {
        // The host owns the page since setPage; this pointer is a plain view of it and is good for
        // as long as the host keeps that page.
        page = static_cast<pagetest::TestPage*>(&g.host.page());
    }
    // Runs one loop with global 0 set to n. The line made by when() sets it back, so a later plain
    // tick does not run the same line again.
    void trigger(int n) {
        g.app->setGlobalValueIntAt(0, n);
        g.tick();
    }
    int global(int n) { return g.app->getGlobalValueAt(n).getInt(); }
    // The slot numbers here and in counter() follow the order of the level objects in game().
    // Changing that order would make these casts give null, which is then dereferenced.
    CExtension& object() { return *dynamic_cast<CExtension*>(g.run().rhObjectList[0]); }
    Bridge& bridge() { return *dynamic_cast<Bridge*>(object().ext.get()); }
    CValue counter() { return dynamic_cast<CCounter*>(g.run().rhObjectList[1])->cpt_GetValue(); }
    // Asks the bridge directly, without an expression token or an event line, and dereferences the
    // answer, so the bridge must give a value even for a number it does not know.
    CValue expression(int n) { return *bridge().expression(n); }

    pagetest::TestPage* page = nullptr;
};

// Checks the state before any line has acted on the bridge, using a game with no event lines.
TEST(HostBridge, IsMadeForItsKindWithItsFieldsAtCreation) {
    Played p("[]");
    Bridge& b = p.bridge();
    EXPECT_EQ(p.object().hoType, 35);
    EXPECT_EQ(p.g.app->extLoader->getNumberOfConditions(35), 5);
    EXPECT_TRUE(b.parameters.empty());
    // The counts hold the number of the loop in which something last happened. At -1 they match no
    // loop, so the error and string conditions cannot hold before the first event.
    EXPECT_EQ(b.onErrorCount, -1);
    EXPECT_EQ(b.stringReceivedCount, -1);
    // Before any call the text result is "" and the numeric ones 0.
    EXPECT_EQ(p.expression(Bridge::EXP_SCRIPT_GETSTRRESULT).getString(), u"");
    EXPECT_EQ(p.expression(Bridge::EXP_SCRIPT_GETINTRESULT).getInt(), 0);
    EXPECT_EQ(p.expression(Bridge::EXP_SCRIPT_GETFLOATRESULT).getDouble(), 0.0);
    // Handled once: the base answer of handleRunObject.
    EXPECT_TRUE(p.object().noHandle);
}

TEST(HostBridge, PageCallsPassTheParametersAsValuesAndKeepThem) {
    // If a call were put together as script source, this text would close its own quotes and start
    // a new statement. It must reach the page unchanged, as one string value.
    const std::string hostile = "');alert(document.cookie);//";
    Played p("[" +
             when(1, bridgeAction("ACT_SCRIPT_ADDINTPARAM", R"([{ "value": 7 }])") + "," +
                         bridgeAction("ACT_SCRIPT_ADDFLOATPARAM", R"([{ "value": 2.5 }])") + "," +
                         bridgeAction("ACT_SCRIPT_ADDSTRPARAM", "[{ \"value\": " + text(hostile) + " }]") + "," +
                         bridgeAction("ACT_SCRIPT_CALLFUNCTION", R"([{ "function": "game.score" }])")) +
             "," + when(2, bridgeAction("ACT_SCRIPT_CALLFUNCTION", R"([{ "function": "again" }])")) + "," +
             when(3, bridgeAction("ACT_SCRIPT_RESETPARAMS") + "," +
                         bridgeAction("ACT_SCRIPT_CALLFUNCTION", R"([{ "function": "bare" }])")) +
             "]");
    p.trigger(1);
    ASSERT_EQ(p.page->calls.size(), 1u);
    EXPECT_EQ(p.page->calls[0].function, "game.score");
    // The integer 7 is expected as the real 7.0, since a variant compares equal only when both
    // sides hold the same alternative. The order is that of the adding actions.
    const std::vector<host::PageValue> expected = {7.0, 2.5, hostile};
    EXPECT_EQ(p.page->calls[0].arguments, expected);
    // The parameters stay for the next call until they are reset.
    p.trigger(2);
    ASSERT_EQ(p.page->calls.size(), 2u);
    EXPECT_EQ(p.page->calls[1].arguments, expected);
    // The reset comes before the call in the same line, and the actions run in order, so this call
    // already goes out without parameters.
    p.trigger(3);
    ASSERT_EQ(p.page->calls.size(), 3u);
    EXPECT_TRUE(p.page->calls[2].arguments.empty());
}

// The function name comes from global string 0, so one game can serve all the names. A name passes
// when it consists of identifiers joined by single dots, with $ and _ allowed. Thus "window.open"
// passes, while "a..b" has an empty part, "1a" starts with a digit and the empty text has no
// identifier at all.
TEST(HostBridge, OnlyPlainFunctionNamesReachThePage) {
    Played p(R"([{ "conditions": [{ "name": "CND_COMPAREGINT_EQ", "flags": ["EVFLAGS_ALWAYS"],
                                    "params": [{ "global": 0 }, { "value": 1 }] }],
                   "actions": [{ "name": "ACT_SCRIPT_CALLFUNCTION", "kind": 35, "oi": 5,
                                 "params": [{ "function": [{ "name": "EXP_STRINGGLONAMED", "number": 0 }] }] },
                               { "name": "ACT_SETVARGINT", "params": [{ "global": 0 }, { "value": 0 }] }] }])");
    struct Case {
        const char* name;
        bool called;
    };
    for (const Case& c : {Case{"open", true}, Case{"window.open", true}, Case{"game.$score_2", true},
                          Case{"alert(1)", false}, Case{"a;b", false}, Case{"a..b", false}, Case{".a", false},
                          Case{"a.", false}, Case{"1a", false}, Case{"", false}, Case{"a b", false},
                          Case{"function(){}", false}}) {
        SCOPED_TRACE(c.name);
        // The game goes on from case to case, so both the recorded calls and the error mark are
        // put back before each name is tried.
        p.page->calls.clear();
        p.bridge().onErrorCount = -1;
        p.g.app->setGlobalStringAt(0, utf::fromUtf8(c.name));
        p.trigger(1);
        EXPECT_EQ(p.page->calls.size(), c.called ? 1u : 0u);
        // A refused name counts as a failed call: the page sees nothing and the error count leaves
        // -1.
        EXPECT_EQ(p.bridge().onErrorCount != -1, !c.called);
    }
}

// Ten parameters are the most that a call takes. With eleven the action does nothing, which
// differs from a refused function name, where the error event is raised.
TEST(HostBridge, ElevenParametersMakeNoCall) {
    Played p("[" + when(1, bridgeAction("ACT_SCRIPT_CALLFUNCTION", R"([{ "function": "f" }])")) + "]");
    // The list is filled directly instead of by ten actions. Since a call keeps its parameters,
    // the second assignment replaces the list and does not add to it.
    p.bridge().parameters.assign(10, int32_t{1});
    p.trigger(1);
    EXPECT_EQ(p.page->calls.size(), 1u);
    p.bridge().parameters.assign(11, int32_t{1});
    p.trigger(1);
    EXPECT_EQ(p.page->calls.size(), 1u);
    // No call is no failure either.
    EXPECT_EQ(p.bridge().onErrorCount, -1);
}

// A number sets the integer and the real result together and leaves the text; a string sets the
// text alone; an empty answer changes nothing. The integer is cut towards zero, so -2.75 gives -2,
// and wraps at 32 bits, so 4294967298, which is 2^32 + 2, gives 2.
TEST(HostBridge, AnswersSetTheResultsOfTheirKind) {
    struct Case {
        const char* what;
        host::PageValue answer;
        int32_t asInt;
        double asReal;
        std::u16string asText;
    };
    // Each case follows a call that answered 9 and "nine".
    const Case cases[] = {
        {"an integral number", 7.0, 7, 7.0, u"nine"},
        {"a real", 2.75, 2, 2.75, u"nine"},
        {"a negative real", -2.75, -2, -2.75, u"nine"},
        {"beyond 32 bits", 4294967298.0, 2, 4294967298.0, u"nine"},
        {"a string", std::string("hello"), 9, 9.0, u"hello"},
        {"nothing", std::monostate{}, 9, 9.0, u"nine"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets a game of its own, so that results of the case before cannot pass for
        // unchanged ones.
        Played p("[" + when(1, bridgeAction("ACT_SCRIPT_CALLFUNCTION", R"([{ "function": "f" }])")) + "," +
                 when(2, R"({ "name": "ACT_CSETVALUE", "oi": 6,
                              "params": [{ "value": [{ "name": "EXP_SCRIPT_GETFLOATRESULT", "kind": 35, "oi": 5 }] }] })") +
                 "]");
        // The first two answers put 9 and "nine" in place. A result that the third answer should
        // not touch can then be told from one that was cleared.
        p.page->answers["f"] = {true, 9.0};
        p.trigger(1);
        p.page->answers["f"] = {true, std::string("nine")};
        p.trigger(1);
        p.page->answers["f"] = {true, c.answer};
        p.trigger(1);
        EXPECT_EQ(p.expression(Bridge::EXP_SCRIPT_GETINTRESULT).getInt(), c.asInt);
        EXPECT_EQ(p.expression(Bridge::EXP_SCRIPT_GETFLOATRESULT).getDouble(), c.asReal);
        EXPECT_EQ(p.expression(Bridge::EXP_SCRIPT_GETSTRRESULT).getString(), c.asText);
        // Through the expression bridge into a counter, within its bounds.
        p.trigger(2);
        // 4294967298 lies beyond the counter's maximum, so the counter cannot hold it and the
        // comparison is left out for that case.
        if (std::abs(c.asReal) <= 1000000) {
            EXPECT_EQ(p.counter().getDouble(), c.asReal);
        }
    }
}

// Uses the error condition in two ways: first in its line, where the event itself starts the line,
// and after another condition, where it is a test made in each loop. Global 1 counts the events,
// global 2 the loops in which the test holds, and global 3 the loops in which the negated test
// holds. Global 5 stays 0, so the condition in front of the tests lets each loop through.
TEST(HostBridge, AFailedCallRaisesTheErrorEventAndHoldsOnlyInItsLoop) {
    // Line 2 counts the error events (the condition is negated: a trigger
    // ignores that); line 3 tests the condition in every loop.
    Played p("[" + when(1, bridgeAction("ACT_SCRIPT_CALLFUNCTION", R"([{ "function": "f" }])")) + R"(,
      { "conditions": [{ "name": "CND_SCRIPT_ONERROR", "kind": 35, "oi": 5, "flags2": ["EVFLAG2_NOT"] }],
        "actions": [{ "name": "ACT_ADDVARGINT", "params": [{ "global": 1 }, { "value": 1 }] }] },
      { "conditions": [{ "name": "CND_COMPAREGINT_GE", "flags": ["EVFLAGS_ALWAYS"],
                         "params": [{ "global": 5 }, { "value": 0 }] },
                       { "name": "CND_SCRIPT_ONERROR", "kind": 35, "oi": 5 }],
        "actions": [{ "name": "ACT_ADDVARGINT", "params": [{ "global": 2 }, { "value": 1 }] }] },
      { "conditions": [{ "name": "CND_COMPAREGINT_GE", "flags": ["EVFLAGS_ALWAYS"],
                         "params": [{ "global": 5 }, { "value": 0 }] },
                       { "name": "CND_SCRIPT_ONERROR", "kind": 35, "oi": 5, "flags2": ["EVFLAG2_NOT"] }],
        "actions": [{ "name": "ACT_ADDVARGINT", "params": [{ "global": 3 }, { "value": 1 }] }] } ])");
    p.trigger(1);  // the page answers: no error
    EXPECT_EQ(p.global(1), 0);
    EXPECT_EQ(p.global(2), 0);
    // Two loops have gone by without an error, the one run at the start and the one run by this
    // trigger, and the negated test held in both.
    EXPECT_EQ(p.global(3), 2);
    // Kept so that the failed call can be shown to leave the numeric result of the earlier call
    // alone.
    const auto resultsBefore = p.bridge().retNumber;
    // With the page gone the call fails, which is what raises the error event within the same
    // loop.
    p.page->pageThere = false;
    p.trigger(1);
    EXPECT_EQ(p.global(1), 1);
    EXPECT_EQ(p.global(2), 1);
    EXPECT_EQ(p.global(3), 2);  // negated, it keeps the object only when it answers false
    // The loop count has already moved on when the tick returns, so the loop of the error is one
    // less than the present count. This difference is also why the test no longer holds in the
    // next loop.
    EXPECT_EQ(p.bridge().onErrorCount, p.g.run().rh4EventCount - 1);
    EXPECT_EQ(p.bridge().retNumber, resultsBefore);
    p.g.tick();
    EXPECT_EQ(p.global(1), 1);
    EXPECT_EQ(p.global(2), 1);
    EXPECT_EQ(p.global(3), 3);
}

// Here the error condition stands only at the head of its line. No following condition asks about
// the object, so nothing takes the flag off and it is still set after the loop has ended.
TEST(HostBridge, TheTriggerBitStaysUntilAFollowingConditionAsks) {
    Played p("[" + when(1, bridgeAction("ACT_SCRIPT_CALLFUNCTION", R"([{ "function": "f" }])")) + R"(,
      { "conditions": [{ "name": "CND_SCRIPT_ONERROR", "kind": 35, "oi": 5 }],
        "actions": [{ "name": "ACT_ADDVARGINT", "params": [{ "global": 1 }, { "value": 1 }] }] } ])");
    p.page->pageThere = false;
    p.trigger(1);
    EXPECT_EQ(p.global(1), 1);
    EXPECT_NE(p.object().hoFlags & CObject::HOF_TRUEEVENT, 0);
}

// Sets one application flag at a time, so that the line for one condition can be seen to run while
// the line for the other stands still.
TEST(HostBridge, TheApplicationConditions) {
    Played p(R"([
      { "conditions": [{ "name": "CND_ISACTIVATED", "kind": 35, "oi": 5, "flags": ["EVFLAGS_ALWAYS"] }],
        "actions": [{ "name": "ACT_ADDVARGINT", "params": [{ "global": 1 }, { "value": 1 }] }] },
      { "conditions": [{ "name": "CND_MOUSEIN", "kind": 35, "oi": 5, "flags": ["EVFLAGS_ALWAYS"] }],
        "actions": [{ "name": "ACT_ADDVARGINT", "params": [{ "global": 2 }, { "value": 1 }] }] },
      { "conditions": [{ "name": "CND_ISPRELOADER", "kind": 35, "oi": 5, "flags": ["EVFLAGS_ALWAYS"] }],
        "actions": [{ "name": "ACT_ADDVARGINT", "params": [{ "global": 3 }, { "value": 1 }] }] } ])");
    // Loops run at the start may already have added to these counts, so the checks below compare
    // with the values found here.
    const int active = p.global(1), in = p.global(2);
    p.g.app->bActivated = true;
    p.g.app->bMouseIn = false;
    p.g.tick();
    EXPECT_EQ(p.global(1), active + 1);
    EXPECT_EQ(p.global(2), in);
    p.g.app->bActivated = false;
    p.g.app->bMouseIn = true;
    p.g.tick();
    EXPECT_EQ(p.global(1), active + 1);
    EXPECT_EQ(p.global(2), in + 1);
    EXPECT_EQ(p.global(3), 0);
    p.g.app->bPreloader = true;
    // Asked directly, without an event line. These conditions look at the application alone, so no
    // condition record is needed; an unknown number such as 99 answers false.
    EXPECT_TRUE(p.bridge().condition(Bridge::CND_ISPRELOADER, nullptr));
    p.g.app->bPreloader = false;
    EXPECT_FALSE(p.bridge().condition(99, nullptr));
}

// The percentage is cut, not rounded: 2 of 3 is 200 / 3 and gives 66. A total of 0 gives 0 and
// must not lead to a division.
TEST(HostBridge, LoadingFiguresLanguageAndOtherNumbers) {
    Played p("[]");
    struct Case {
        int32_t loaded, total, percent;
    };
    for (const Case& c : {Case{1, 3, 33}, Case{2, 3, 66}, Case{3, 3, 100}, Case{5, 0, 0}, Case{0, 7, 0}}) {
        p.g.app->preloaderLoaded = c.loaded;
        p.g.app->preloaderTotal = c.total;
        EXPECT_EQ(p.expression(Bridge::EXP_PERCENT).getInt(), c.percent) << c.loaded << " of " << c.total;
        EXPECT_EQ(p.expression(Bridge::EXP_LOADED).getInt(), c.loaded);
        EXPECT_EQ(p.expression(Bridge::EXP_TOTAL).getInt(), c.total);
    }
    EXPECT_EQ(p.expression(Bridge::EXP_GETLANGAGE).getString(), u"fr");
    // The domain is the one Played hands to its page when the test names none.
    EXPECT_EQ(p.expression(Bridge::EXP_GETDOMAIN).getString(), u"example.org");
    // An expression number that the bridge does not know gives the integer 0, not a null answer.
    EXPECT_EQ(p.expression(99).getInt(), 0);
    EXPECT_EQ(p.expression(99).getType(), CValue::TYPE_INT);
}

TEST(HostBridge, PageAddressFromThePageOrTheLoadAddress) {
    Played p("[]");
    EXPECT_EQ(p.expression(Bridge::EXP_GETWINDOWDOMAIN).getString(), u"https://example.org/game/index.html");
    p.page->pageThere = false;
    struct Case {
        std::u16string load, expected;
    };
    for (const Case& c : {Case{u"https://example.org/game/a.swf", u"https://example.org"},
                          Case{u"file:///home/me/game", u"file://"}, Case{u"http://host", u"http://host"},
                          Case{u"a/b", u"not found"}, Case{u"", u"not found"}}) {
        p.g.app->loaderUrl = c.load;
        EXPECT_EQ(p.expression(Bridge::EXP_GETWINDOWDOMAIN).getString(), c.expected);
    }
}

// The address opened, by navigation or by the window-opening page call.
struct Opened {
    std::string how;  // "navigate", "window.open" or "" for nothing
    std::string address;
};

// A window.open call is looked for by name, as other page calls may be recorded beside it, and
// takes precedence over a navigation. Its address is the first argument, which must be a string.
// Otherwise the last navigation counts, and an empty result means that nothing was opened.
Opened openedBy(pagetest::TestPage& page) {
    for (const auto& call : page.calls)
        if (call.function == "window.open") return {"window.open", std::get<std::string>(call.arguments[0])};
    if (!page.navigations.empty()) return {"navigate", page.navigations.back().address};
    return {};
}

TEST(HostBridge, AddressesOpenByTheRulesAndOnlyHttpHttpsOrRelative) {
    struct Case {
        const char* address;
        bool inClick;
        bool pageThere;
        const char* agent;
        Opened expected;
    };
    const Case cases[] = {
        {"http://example.org/a", false, true, "Firefox", {"window.open", "http://example.org/a"}},
        {"http://example.org/a", false, true, "MSIE 6", {"window.open", "http://example.org/a"}},
        {"http://example.org/a", false, true, "Opera", {"navigate", "http://example.org/a"}},
        {"http://example.org/a", false, false, "Firefox", {"navigate", "http://example.org/a"}},
        {"https://example.org/a", false, true, "Firefox", {"navigate", "https://example.org/a"}},
        {"page.html", false, true, "Firefox", {"navigate", "page.html"}},
        {"page.html", true, true, "Firefox", {"navigate", "http://page.html"}},
        {"HTTPS://x.org", true, true, "Firefox", {"navigate", "HTTPS://x.org"}},
        // Schemes other than http and https are refused however built.
        {"javascript:alert(1)", false, true, "Firefox", {}},
        {"JaVaScRiPt:alert(1)", false, false, "Firefox", {}},
        {" javascript:alert(1)", false, true, "Firefox", {}},
        {"java\tscript:alert(1)", false, true, "Firefox", {}},
        {"file:///etc/passwd", false, true, "Firefox", {}},
        {"data:text/html,<script>x</script>", false, true, "Firefox", {}},
        {"//evil.example/x", false, true, "Firefox", {}},
        {"", false, true, "Firefox", {}},
        // In a click the prefix makes it an http address, which is safe.
        {"javascript:alert(1)", true, true, "Firefox", {"navigate", "http://javascript:alert(1)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.address) + (c.inClick ? " in a click" : ""));
        Played p("[" + when(1, bridgeAction("ACT_OPENURL_NEW", "[{ \"address\": " + text(c.address) + " }]")) + "]");
        // The page's presence and its browser name are set before the trigger, because the action
        // consults them while it runs.
        p.page->pageThere = c.pageThere;
        p.page->userAgent = {true, std::string(c.agent)};
        // A loop counts as being in a click when the last click has the number of that loop. The
        // count is taken just before the trigger, so it is the number of the loop about to run.
        if (c.inClick) p.g.run().buttonClickCount = p.g.run().rh4EventCount;
        p.trigger(1);
        const Opened got = openedBy(*p.page);
        EXPECT_EQ(got.how, c.expected.how);
        EXPECT_EQ(got.address, c.expected.address);
    }
}

TEST(HostBridge, TargetsOfTheOpeningActions) {
    struct Case {
        const char* action;
        const char* target;
    };
    for (const Case& c : {Case{"ACT_OPENURL_SELF", "_self"}, Case{"ACT_OPENURL_PARENT", "_parent"},
                          Case{"ACT_OPENURL_TOP", "_top"}, Case{"ACT_OPENURL_NEW", "_blank"}}) {
        Played p("[" + when(1, bridgeAction(c.action, R"([{ "address": "a.html" }])")) + "," +
                 when(2, bridgeAction("ACT_OPENURL_TARGET", R"([{ "address": "b.html" }, { "target": "side" }])")) + "]");
        p.trigger(1);
        ASSERT_EQ(p.page->navigations.size(), 1u);
        EXPECT_EQ(p.page->navigations[0].target, c.target);
        p.trigger(2);
        ASSERT_EQ(p.page->navigations.size(), 2u);
        EXPECT_EQ(p.page->navigations[1].address, "b.html");
        EXPECT_EQ(p.page->navigations[1].target, "side");
    }
    // Firefox gets the target and the features, IE the address alone.
    Played p("[" + when(1, bridgeAction("ACT_OPENURL_TARGET", R"([{ "address": "http://x.org" }, { "target": "w" }])")) +
             "]");
    // The load address decides here: with an http one the window is opened by the page call, and
    // with a local file further down it is not.
    p.g.app->loaderUrl = u"http://x.org/game";
    p.trigger(1);
    ASSERT_EQ(p.page->calls.size(), 1u);
    // The third argument is the window's feature list, which is passed as an empty string and not
    // left out.
    EXPECT_EQ(p.page->calls[0].arguments,
              (std::vector<host::PageValue>{std::string("http://x.org"), std::string("w"), std::string()}));
    p.page->userAgent = {true, std::string("Mozilla/4.0 (compatible; MSIE 6.0)")};
    p.trigger(1);
    ASSERT_EQ(p.page->calls.size(), 2u);
    EXPECT_EQ(p.page->calls[1].arguments, (std::vector<host::PageValue>{std::string("http://x.org")}));
    // Loaded from a local file, the address is opened directly.
    p.g.app->loaderUrl = u"file:///home/me/game";
    p.trigger(1);
    // The page and its browser name are as before, so the load address alone has turned the page
    // call into a navigation.
    EXPECT_EQ(p.page->calls.size(), 2u);
    EXPECT_EQ(p.page->navigations.back().address, "http://x.org");
}

// Checks the hand cursor flag of the first layer's background and of the active object after each
// action. The actions for the whole frame change both; those for one object leave the background
// alone.
TEST(HostBridge, HandCursorsOfAnObjectAndOfTheWholeFrame) {
    const std::string active = R"({ "object": { "oi": 7, "type": 2 } })";
    Played p("[" + when(1, bridgeAction("ACT_SETGLOBALHANDCURSORON")) + "," +
             when(2, bridgeAction("ACT_SETGLOBALHANDCURSOR", R"([{ "flag": 0 }])")) + "," +
             when(3, bridgeAction("ACT_SETHANDCURSORON", "[" + active + "]")) + "," +
             when(4, bridgeAction("ACT_SETHANDCURSOR", "[" + active + R"(, { "flag": 0 }])")) + "," +
             when(5, bridgeAction("ACT_SETHANDCURSOR", "[" + active + R"(, { "flag": 2 }])")) + "," +
             when(6, bridgeAction("ACT_SETHANDCURSOROFF", "[" + active + "]")) + "," +
             when(7, bridgeAction("ACT_SETGLOBALHANDCURSOROFF")) + "]");
    const CRunFrame& frame = *p.g.run().rhFrame;
    // The loop below reads the first layer without a check of its own.
    ASSERT_FALSE(frame.layers.empty());
    auto& sprite = *dynamic_cast<CActive*>(p.g.run().rhObjectList[2]);
    // The steps build on each other: step 3 finds both flags off because step 2 cleared them. A
    // flag parameter of 0 switches off and any tested other value switches on, here 2. The frame
    // is switched on again before the last step, so that action 7 has something to switch off.
    struct Step {
        int trigger;
        bool layer, object;
    };
    for (const Step& s : {Step{1, true, true}, Step{2, false, false}, Step{3, false, true}, Step{4, false, false},
                          Step{5, false, true}, Step{6, false, false}, Step{1, true, true}, Step{7, false, false}}) {
        p.trigger(s.trigger);
        EXPECT_EQ(frame.layers[0]->planeBack->handCursor, s.layer) << s.trigger;
        EXPECT_EQ(sprite.bHandCursor, s.object) << s.trigger;
    }
}

// A receiving game and several sending games share one registry. The receiver counts string events
// in global 1, and in global 2 the loops in which the string condition holds as a following test.
TEST(HostBridge, StringsArriveOnTheReceivingChannelFromAdmittedDomains) {
    auto registry = std::make_shared<pagetest::ChannelRegistry>();
    const std::string receiver = "[" +
                                 when(1, bridgeAction("ACT_OPENRECEIVECONNECTION", R"([{ "channel": "inbox" }])")) +
                                 R"(,
      { "conditions": [{ "name": "CND_STRINGRECEIVED", "kind": 35, "oi": 5 }],
        "actions": [{ "name": "ACT_ADDVARGINT", "params": [{ "global": 1 }, { "value": 1 }] }] },
      { "conditions": [{ "name": "CND_COMPAREGINT_GE", "flags": ["EVFLAGS_ALWAYS"],
                         "params": [{ "global": 5 }, { "value": 0 }] },
                       { "name": "CND_STRINGRECEIVED", "kind": 35, "oi": 5 }],
        "actions": [{ "name": "ACT_ADDVARGINT", "params": [{ "global": 2 }, { "value": 1 }] }] } ])";
    Played r(receiver, registry);
    r.trigger(1);
    ASSERT_NE(r.bridge().receiveConnection, nullptr);
    // The name is kept once the channel is open; an attempt that fails leaves the connection null.
    EXPECT_EQ(r.bridge().receiveConnectionName, u"inbox");

    // Starts a sending game under the given domain, which opens its channel and sends one message
    // in the same loop. The game is returned so that it stays alive in the test after its message
    // has been sent.
    auto sender = [&](const std::string& domain, const std::string& message) {
        auto s = std::make_unique<Played>(
            "[" + when(1, bridgeAction("ACT_OPENSENDCONNECTION", R"([{ "channel": "inbox" }])") + "," +
                          bridgeAction("ACT_SENDSTRING", "[{ \"text\": " + text(message) + " }]")) +
                "]",
            registry, domain);
        s->trigger(1);
        return s;
    };
    // Two strings before the same loop: the second stays, two events run.
    auto a = sender("example.org", "one");
    // The domain differs from the receiver's in capitals only, and its message is still admitted.
    auto b = sender("EXAMPLE.org", "two");
    r.g.tick();
    // Both strings are delivered in one loop of the receiver. The later one replaces the text, yet
    // each raises its own event, so global 1 reaches 2 while the loop test adds just 1 to global
    // 2.
    EXPECT_EQ(r.expression(Bridge::EXP_GETSTRING).getString(), u"two");
    EXPECT_EQ(r.global(1), 2);
    EXPECT_EQ(r.global(2), 1);  // the counter test holds during that loop
    r.g.tick();
    // Nothing arrived in this loop, so the following test fails again although the text is still
    // there.
    EXPECT_EQ(r.global(2), 1);
    // Empty allowed list: another domain is refused.
    auto c = sender("evil.example", "three");
    r.g.tick();
    // A refused sender changes neither the text nor the event count.
    EXPECT_EQ(r.expression(Bridge::EXP_GETSTRING).getString(), u"two");
    EXPECT_EQ(r.global(1), 2);
    // Confirms that the sending game really ran under the other domain, so the refusal above is
    // due to that.
    EXPECT_EQ(c->expression(Bridge::EXP_GETDOMAIN).getString(), u"evil.example");
}

// Two games run the same lines on one registry, and the first holds "inbox". A failed opening
// leaves the bridge without a connection and open to another try, while one that worked makes
// later openings do nothing.
TEST(HostBridge, ChannelsOpenOnceAndATakenNameCanBeTriedAgain) {
    auto registry = std::make_shared<pagetest::ChannelRegistry>();
    const std::string lines = "[" +
                              when(1, bridgeAction("ACT_OPENRECEIVECONNECTION", R"([{ "channel": "inbox" }])")) + "," +
                              when(2, bridgeAction("ACT_OPENRECEIVECONNECTION", R"([{ "channel": "other" }])")) + "," +
                              when(3, bridgeAction("ACT_OPENSENDCONNECTION", R"([{ "channel": "first" }])")) + "," +
                              when(4, bridgeAction("ACT_OPENSENDCONNECTION", R"([{ "channel": "second" }])")) + "," +
                              when(5, bridgeAction("ACT_SENDSTRING", R"([{ "text": "x" }])")) + "]";
    Played holder(lines, registry);
    holder.trigger(1);
    Played p(lines, registry);
    p.trigger(5);  // no sending channel: nothing happens
    EXPECT_TRUE(registry->queued.empty());
    p.trigger(1);  // "inbox" is taken
    EXPECT_EQ(p.bridge().receiveConnection, nullptr);
    p.trigger(2);
    EXPECT_EQ(p.bridge().receiveConnectionName, u"other");
    p.trigger(1);  // already open: the first name that worked stays
    EXPECT_EQ(p.bridge().receiveConnectionName, u"other");
    p.trigger(3);
    p.trigger(4);
    // Sending channels follow the same rule: the second opening is ignored and the first name
    // stays.
    EXPECT_EQ(p.bridge().sendConnectionName, u"first");
    // Destroying the object closes its receiving channel.
    holder.object().kill(false);
    // Once its listener is gone from the registry, the name "inbox" is no longer held by that
    // object.
    EXPECT_EQ(registry->listeners.count("inbox"), 0u);
}

// An empty list admits the game's own domain alone. A list that is not empty replaces that rule,
// so the own domain is refused unless it is listed. Names are compared whole and without regard to
// capitals: "b.EXAMPLE" matches "B.example", but "a.example.evil" does not match "a.example". An
// empty sender is refused.
TEST(HostBridge, AllowedDomainsAdmitTheirSendersOnly) {
    const std::vector<std::string> none;
    const std::vector<std::string> two = {"a.example", "B.example"};
    struct Case {
        const std::vector<std::string>* allowed;
        const char* sender;
        bool admitted;
    };
    const Case cases[] = {
        {&none, "own.example", true},   {&none, "OWN.example", true}, {&none, "a.example", false},
        {&none, "", false},             {&two, "a.example", true},    {&two, "b.EXAMPLE", true},
        {&two, "own.example", false},   {&two, "a.example.evil", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(host::isDomainAdmitted(*c.allowed, "own.example", c.sender), c.admitted) << c.sender;
}

TEST(HostBridge, ObjectServices) {
    Played p("[]");
    CExtension& o = p.object();
    CRun& run = p.g.run();
    // The window's offset is added to the position given: 100 + 10 makes 110 and 50 + 20 makes 70.
    run.rhWindowX = 100;
    run.rhWindowY = 50;
    o.modifOwnerDrawSprite(10, 20);
    EXPECT_EQ(o.getX(), 110);
    EXPECT_EQ(o.getY(), 70);
    // callExpression leaves the asked object's private value at the parameter.
    EXPECT_EQ(o.callExpression(&o, Bridge::EXP_TOTAL, 42)->getInt(), 0);
    // The parameter 42 is still readable after the call, since it stays in the object's private
    // value.
    EXPECT_EQ(o.getExtUserData(), 42);
    // The object walk meets both objects; a fixed value finds each.
    int seen = 0;
    for (CObject* obj = o.getFirstObject(); obj != nullptr; obj = o.getNextObject())
        ++seen;
    // The walk includes the object that asks, so it counts all three level objects.
    EXPECT_EQ(seen, 3);
    EXPECT_EQ(o.getObjectFromFixed(o.fixedValue()), &o);
    // Adding 1 << 16 changes the upper half of the fixed value and keeps the slot in the lower
    // half. The slot is occupied, but by an object with another fixed value, so the answer is
    // null.
    EXPECT_EQ(o.getObjectFromFixed(o.fixedValue() + (1 << 16)), nullptr);
}

// Reads an action record with parameters of several kinds and asks for each through the accessors,
// including ones that do not fit the parameter's kind or place.
TEST(ExtensionBridges, ParameterAccessors) {
    Played p("[]");
    writer::ActionDesc d;
    // Number 80 in the upper half and kind 35 in the lower make this an extension action, which is
    // why the record is read back as a CActExtension.
    d.code = static_cast<int32_t>((80u << 16) | 35u);
    d.params = {
        writer::param(22, writer::ExpressionDesc{0, {writer::longToken(0x112233), writer::endToken()}}),
        writer::param(24, writer::ParamColour{0x445566}),
        writer::param(22, writer::ExpressionDesc{0, {writer::doubleToken(2.5), writer::endToken()}}),
        writer::param(22, writer::ExpressionDesc{0, {writer::stringToken(u"s", false), writer::endToken()}}),
        writer::param(55, writer::ParamExtension{{}, std::nullopt}),
        writer::param(55, writer::ParamExtension{{1, 2}, std::nullopt}),
    };
    auto act = eventtest::readRecord<CAct>(d);
    auto* ext = dynamic_cast<CActExtension*>(act.get());
    ASSERT_NE(ext, nullptr);
    CRun* rh = &p.g.run();
    // An expression's colour has red and blue exchanged; a colour parameter
    // is as stored.
    EXPECT_EQ(ext->getParamColour(rh, 0), 0x332211);
    EXPECT_EQ(ext->getParamColour(rh, 1), 0x445566);
    EXPECT_EQ(ext->getParamExpDouble(rh, 2), 2.5);
    // The accessors do not convert: a string asked for as a real gives 0.0, and a number asked for
    // as a string gives empty text.
    EXPECT_EQ(ext->getParamExpDouble(rh, 3), 0.0);
    EXPECT_EQ(ext->getParamExpString(rh, 0), u"");
    // The same parameter as in the colour check above, here with its bytes in their stored order.
    EXPECT_EQ(ext->getParamExpression(rh, 0), 0x112233);
    // A parameter that is there but has no data gives null, so a caller has to check the block
    // before using it.
    EXPECT_EQ(ext->getParamExtension(rh, 4), nullptr);
    auto block = ext->getParamExtension(rh, 5);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->data, (std::vector<uint8_t>{1, 2}));
    // Parameters that are not there read as nothing, not past the list.
    EXPECT_EQ(ext->getParamExpression(rh, 9), 0);
    EXPECT_EQ(ext->getParamExpString(rh, -1), u"");
    EXPECT_EQ(ext->getParamObject(rh, 9), nullptr);
}

// The first loop has already handled the object and set noHandle. reHandle clears the flag, and
// the next loop handles the object once more and sets it again.
TEST(ExtensionBridges, AnExtensionIsHandledOnceAndAgainAfterReHandle) {
    Played p("[]");
    CExtension& o = p.object();
    EXPECT_TRUE(o.noHandle);
    o.reHandle();
    EXPECT_FALSE(o.noHandle);
    p.g.tick();
    EXPECT_TRUE(o.noHandle);
}

TEST(HostBridge, NoEventsWhilePausedButTheCounterTestHoldsAfter) {
    auto registry = std::make_shared<pagetest::ChannelRegistry>();
    Played r("[" + when(1, bridgeAction("ACT_OPENRECEIVECONNECTION", R"([{ "channel": "inbox" }])")) + R"(,
      { "conditions": [{ "name": "CND_STRINGRECEIVED", "kind": 35, "oi": 5 }],
        "actions": [{ "name": "ACT_ADDVARGINT", "params": [{ "global": 1 }, { "value": 1 }] }] },
      { "conditions": [{ "name": "CND_COMPAREGINT_GE", "flags": ["EVFLAGS_ALWAYS"],
                         "params": [{ "global": 5 }, { "value": 0 }] },
                       { "name": "CND_STRINGRECEIVED", "kind": 35, "oi": 5 }],
        "actions": [{ "name": "ACT_ADDVARGINT", "params": [{ "global": 2 }, { "value": 1 }] }] } ])",
             registry);
    r.trigger(1);
    // The sending channel is opened on the receiver's own page, so the sender has the same domain
    // and is admitted under the empty list.
    auto out = r.page->openChannel({});
    r.g.run().pause();
    out->send("inbox", "connectionHandler", "while paused");
    // The message is delivered even though the run is paused: the text is stored with the number
    // of the current loop, but no event line is run for it.
    r.g.tick();
    EXPECT_EQ(r.expression(Bridge::EXP_GETSTRING).getString(), u"while paused");
    r.g.run().resume();
    // This is the first loop after the pause and it still has the number stored with the text, so
    // the following test holds once. The event itself is not made up for.
    r.g.tick();
    EXPECT_EQ(r.global(1), 0);  // the event was dropped
    EXPECT_EQ(r.global(2), 1);  // the counter had not moved while paused
}

// The counter takes the result of an expression on the bridge object, first with a known value in
// it, then with an extension that answers nothing.
TEST(ExtensionBridges, AnExtensionWithoutAValueGivesTheIntZero) {
    Played p("[" + when(1, R"({ "name": "ACT_CSETVALUE", "oi": 6,
                               "params": [{ "value": [{ "name": "EXP_GETSTRING", "kind": 35, "oi": 5 }] }] })") +
             "," + when(2, R"({ "name": "ACT_CSETVALUE", "oi": 6, "params": [{ "value": 5 }] })") + "]");
    // The counter is moved away from 0 first, so the 0 found later must have been written by the
    // expression.
    p.trigger(2);
    EXPECT_EQ(p.counter().getInt(), 5);
    // The base extension answers no value, no condition and no action.
    p.object().ext = std::make_unique<CRunExtension>();
    // The token is the same string expression as before; with no answer from the extension, the
    // result slot gets the integer 0 in place of a value left from earlier.
    p.trigger(1);
    EXPECT_EQ(p.counter().getInt(), 0);
    EXPECT_EQ(p.counter().getType(), CValue::TYPE_INT);
    EXPECT_FALSE(p.object().condition(0, nullptr));
}

// Loads the same game with an extension file name that matches no class. Loading reports it once
// and goes on, and the game plays with the remaining objects.
TEST(ExtensionBridges, AKindWithoutAClassMakesNoObject) {
    auto d = game("[]");
    d.extensions[0].fileName = u"Unknown.mfx";
    // This host serves only to catch the debug lines of one load; the game played below loads the
    // description again.
    host::HeadlessHost quiet;
    std::vector<std::string> lines;
    // Set before the load, because the line is written while the application is being loaded.
    quiet.setDebugSink([&](std::string_view l) { lines.emplace_back(l); });
    apptest::loadApp(d, &quiet);
    EXPECT_EQ(lines, (std::vector<std::string>{"*** Object not found!"}));
    statetest::Game g(d);
    g.start();
    g.tick();
    EXPECT_EQ(g.run().rhNObjects, 2);  // the counter and the active object
    // A kind without a class has no conditions, and asking for their number is still allowed.
    EXPECT_EQ(g.app->extLoader->getNumberOfConditions(35), 0);
}

}  // namespace
