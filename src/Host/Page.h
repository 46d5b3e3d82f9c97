// The hosting web page as the runtime sees it, and what goes with it: page
// function calls, navigation, the load address and start parameters, the
// user's language, named local channels between applications on the same
// machine and the per-user persistent store. A native program has no page
// (available() is false and every call fails); a browser host has one.
// Strings are UTF-8 here.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace host {

// An argument of a page call or its answer: nothing (no answer, or one that
// is neither a number nor a string), a number or a string.
using PageValue = std::variant<std::monostate, double, std::string>;

// A page call answers ok with its value, or fails (no page, the page refused
// the call, the function threw).
struct PageAnswer {
    bool ok = false;
    PageValue value;
};

// The two scripts the runtime asks the page to run. The host runs exactly
// the text of fixedScriptText, never text the game built.
enum class FixedScript {
    UserAgent,    // the browser's user agent
    PageAddress,  // the address of the hosting page
};
std::string_view fixedScriptText(FixedScript script);

// Whether the runtime may open this address: http, https (any case) or a
// relative address (no scheme, not starting with two slashes); no control
// characters or spaces anywhere, since browsers drop them before they read
// the scheme.
bool isOpenableAddress(std::string_view address);

// Whether a page function name is a plain property path ("open",
// "window.open", "game.$score"): identifiers joined by single dots. Other
// text could be script, so no host gets it.
bool isPageFunctionName(std::string_view name);

// Whether a channel of an application of ownDomain that admits allowed lets
// a sender of senderDomain in: any listed domain, or ownDomain alone when the
// list is empty. Domains compare ignoring ASCII case.
bool isDomainAdmitted(std::span<const std::string> allowed, std::string_view ownDomain,
                      std::string_view senderDomain);

// One named local channel of this application.
class LocalChannel {
public:
    virtual ~LocalChannel() = default;
    // The domain the channel reports for this application.
    virtual std::string domain() const = 0;
    // Calls operation with one string argument on the channel that listens
    // under name. False when nobody listens there or the send failed; the
    // receiver may still refuse it by domain.
    virtual bool send(std::string_view name, std::string_view operation, std::string_view text) = 0;
    // Listens under name, offering the one operation: handler receives its
    // argument, between ticks, for each sender whose domain the channel
    // admits. False when the name is taken (nothing listens then).
    virtual bool listen(std::string_view name, std::string_view operation,
                        std::function<void(std::string text)> handler) = 0;
    // Stops listening; also done by the destructor.
    virtual void close() = 0;
};

class Page {
public:
    virtual ~Page() = default;

    // Whether a page-script bridge is there to call into.
    virtual bool available() const = 0;
    // Calls the page function of that name (a name the host looks up, never
    // script text it evaluates) with the arguments as values, in order.
    virtual PageAnswer call(std::string_view function, std::span<const PageValue> arguments) = 0;
    virtual PageAnswer callFixed(FixedScript script) = 0;
    // Opens the address in a browser target ("_self", "_blank", a window
    // name). The host refuses an address that isOpenableAddress refuses.
    // False when it could not; callers ignore that.
    virtual bool navigate(std::string_view address, std::string_view target) = 0;

    // Where the program was loaded from ("" when unknown), and the host's
    // start parameters as name and value, in order.
    virtual std::string loadAddress() const = 0;
    virtual std::vector<std::pair<std::string, std::string>> startParameters() const = 0;
    // The language code of the user's system ("en", "fr-CA").
    virtual std::string language() const = 0;

    // A new local channel of this application. A receiver admits senders by
    // allowedDomains as isDomainAdmitted says.
    virtual std::unique_ptr<LocalChannel> openChannel(std::vector<std::string> allowedDomains) = 0;
    // Hands what arrived on listening channels to their handlers; the host
    // calls it between ticks. A host whose strings arrive by themselves
    // keeps the empty form.
    virtual void pollChannels() {}

    // The per-user persistent store: one set of entries per application,
    // each holding a byte array. nullopt when there is no such entry or the
    // store cannot be read; false when the write failed. Any entry name is
    // accepted and stays inside the application's set.
    virtual std::optional<std::vector<uint8_t>> readStored(std::string_view application, std::string_view entry) = 0;
    virtual bool writeStored(std::string_view application, std::string_view entry,
                             std::span<const uint8_t> bytes) = 0;
};

}  // namespace host
