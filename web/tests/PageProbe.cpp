// A small module over the browser's page facet alone, for the browser tests:
// they drive each call from the page and watch what it does there, without
// a game that makes the calls.
#include <emscripten.h>

#include <memory>
#include <string>
#include <vector>

#include "Host/BrowserPage.h"

namespace {

host::BrowserPage page;
// Arguments pile up across probe_arg_* calls in call order, and probe_call leaves them in place,
// so a second call sends the same list again unless probe_args_clear runs first.
std::vector<host::PageValue> args;
host::PageAnswer last;
std::string text;
std::vector<std::string> allowed;
// Owns the channels whose listen succeeded, so they outlive the probe_listen call that opened
// them.
std::vector<std::unique_ptr<host::LocalChannel>> channels;
std::string received;

// Keeps the string in a global so the returned pointer outlives the call. The next call that
// returns a string overwrites it, so the page must copy the text before then.
const char* give(std::string s) {
    text = std::move(s);
    return text.c_str();
}

} // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE void probe_args_clear() { args.clear(); }
EMSCRIPTEN_KEEPALIVE void probe_arg_none() { args.emplace_back(std::monostate{}); }
EMSCRIPTEN_KEEPALIVE void probe_arg_number(double v) { args.emplace_back(v); }
EMSCRIPTEN_KEEPALIVE void probe_arg_string(const char* s) { args.emplace_back(std::string(s)); }

// The answer's kind: -1 failed, 0 no value, 1 number, 2 string.
int kind(const host::PageAnswer& a) {
    // Failure wins over the value: an answer that is not ok gives -1 even if it holds a number.
    if (!a.ok) return -1;
    if (std::holds_alternative<double>(a.value)) return 1;
    if (std::holds_alternative<std::string>(a.value)) return 2;
    return 0;
}

EMSCRIPTEN_KEEPALIVE int probe_call(const char* name) {
    last = page.call(name, args);
    return kind(last);
}
EMSCRIPTEN_KEEPALIVE int probe_fixed(int script) {
    last = page.callFixed(static_cast<host::FixedScript>(script));
    return kind(last);
}
EMSCRIPTEN_KEEPALIVE double probe_answer_number() {
    const double* d = std::get_if<double>(&last.value);
    // 0 also stands for an answer that is no number, so only the kind returned by the call tells
    // the two apart.
    return d ? *d : 0;
}
EMSCRIPTEN_KEEPALIVE const char* probe_answer_string() {
    const std::string* s = std::get_if<std::string>(&last.value);
    return give(s ? *s : "");
}
EMSCRIPTEN_KEEPALIVE int probe_navigate(const char* address, const char* target) {
    return page.navigate(address, target) ? 1 : 0;
}
// 0 load address, 1 language, 2 start parameters as "name=value;..."
EMSCRIPTEN_KEEPALIVE const char* probe_text(int what) {
    if (what == 0) return give(page.loadAddress());
    if (what == 1) return give(page.language());
    std::string all;
    for (const auto& [name, value] : page.startParameters())
        all += name + "=" + value + ";";
    return give(all);
}
EMSCRIPTEN_KEEPALIVE void probe_allow(const char* domain) { allowed.emplace_back(domain); }
EMSCRIPTEN_KEEPALIVE int probe_listen(const char* name, const char* operation) {
    auto channel = page.openChannel(allowed);
    // The allowed list serves one listen attempt, failed or not; a retry has to name its domains
    // again.
    allowed.clear();
    if (!channel->listen(name, operation, [](std::string t) { received += t + ";"; })) return 0;
    channels.push_back(std::move(channel));
    return 1;
}
EMSCRIPTEN_KEEPALIVE int probe_send(const char* name, const char* operation, const char* message) {
    return page.openChannel({})->send(name, operation, message) ? 1 : 0;
}
EMSCRIPTEN_KEEPALIVE const char* probe_received() {
    // Polls first so that waiting messages can reach the listeners. The text is never cleared:
    // after "a" and then "b" it reads "a;b;".
    page.pollChannels();
    return give(received);
}
EMSCRIPTEN_KEEPALIVE int probe_store_write(const char* application, const char* entry, const char* value) {
    const std::string v(value);
    return page.writeStored(application, entry, std::span(reinterpret_cast<const uint8_t*>(v.data()), v.size())) ? 1
                                                                                                                 : 0;
}
EMSCRIPTEN_KEEPALIVE const char* probe_store_read(const char* application, const char* entry) {
    auto bytes = page.readStored(application, entry);
    return give(bytes ? std::string(bytes->begin(), bytes->end()) : "<none>");
}

int main() {
    return 0;
}
}
