/*
 * Connects the program to the page around it: script calls, navigation, start parameters, local
 * channels and a byte store. Calls go out through the qdm_js_ functions, and answers come back as
 * a kind that answer() turns into a PageAnswer. Channel messages take the other way in: the
 * exported function at the end queues them in arrived_, and pollChannels() later hands each to the
 * channel registered under its key in listening_. A BrowserChannel adds itself to that map in
 * listen() and removes itself in close(), so both sides must agree on which keys are live.
 */
#include "Host/BrowserPage.h"

#include <emscripten.h>

#include <algorithm>
#include <cstdlib>

extern "C" {
// Page calls: the arguments first, then the call by name. The answer's kind:
// -1 failed, 0 no value, 1 a number, 2 a string.
void qdm_js_page_args_clear();
void qdm_js_page_arg_none();
void qdm_js_page_arg_number(double value);
void qdm_js_page_arg_string(const char* utf8, int length);
int qdm_js_page_call(const char* name, int length);
int qdm_js_page_call_fixed(int script);
double qdm_js_page_answer_number();
// The strings below come back in a buffer the caller frees (null: none),
// their byte length in *length.
char* qdm_js_page_answer_string(int* length);
char* qdm_js_page_text(int what, int* length);
int qdm_js_page_navigate(const char* address, int addressLength, const char* target, int targetLength);
// Local channels: key is this page's number for a listening channel.
int qdm_js_channel_listen(int key, const char* name, int length);
void qdm_js_channel_close(int key);
int qdm_js_channel_send(const char* name, int nameLength, const char* operation, int operationLength,
                        const char* text, int textLength);
// The store: a stored entry's bytes (the caller frees them), its length or -1.
int qdm_js_store_read(const char* application, int applicationLength, const char* entry, int entryLength,
                      uint8_t** bytes);
int qdm_js_store_write(const char* application, int applicationLength, const char* entry, int entryLength,
                       const uint8_t* bytes, int length);
}

namespace host {

namespace {

// The page object that incoming messages are given to; the one built last holds the place.
BrowserPage* thePage = nullptr;

int len(std::string_view s) {
    return static_cast<int>(s.size());
}

// What qdm_js_page_text answers: the page's address, the language, the
// start parameters as name, value, name, value ... separated by NUL bytes,
// the page's host name.
enum PageText { kAddress = 0, kLanguage = 1, kParameters = 2, kDomain = 3 };

// Takes a string the page made with malloc.
template <typename F> std::string take(F&& get) {
    // The length is valid only after get() has run. It, not a terminating NUL, sets the size of
    // the string, which is what lets the start parameters carry NUL separators. Null and a
    // negative length both give an empty string.
    int length = 0;
    char* text = get(&length);
    if (!text) return {};
    std::string s(text, static_cast<size_t>(std::max(length, 0)));
    std::free(text);
    return s;
}

std::string pageText(int what) {
    return take([what](int* length) { return qdm_js_page_text(what, length); });
}


// Fetches the value that the kind promises, so it has to run right after the call it belongs to.
// Kind 0 is a success whose value is left as PageAnswer makes it, while a negative kind only
// clears ok.
PageAnswer answer(int kind) {
    PageAnswer a;
    a.ok = kind >= 0;
    if (kind == 1) a.value = qdm_js_page_answer_number();
    if (kind == 2) a.value = take([](int* length) { return qdm_js_page_answer_string(length); });
    return a;
}

} // namespace

// One end of a local channel. Sending needs no listen() first; key_ is 0 until listen() succeeds
// and again after close(). While it listens, the page object holds a plain pointer to it, which
// the destructor takes out through close(), so the BrowserPage must outlive a listening channel.
class BrowserChannel : public LocalChannel {
public:
    BrowserChannel(BrowserPage& page, std::vector<std::string> allowed) : page_(page), allowed_(std::move(allowed)) {}
    ~BrowserChannel() override { close(); }

    std::string domain() const override { return pageText(kDomain); }
    bool send(std::string_view name, std::string_view operation, std::string_view text) override {
        return qdm_js_channel_send(name.data(), len(name), operation.data(), len(operation), text.data(),
                                   len(text)) != 0;
    }
    bool listen(std::string_view name, std::string_view operation,
                std::function<void(std::string text)> handler) override {
        // A channel listens under one name at a time; close() must come before another listen().
        if (key_ != 0) return false;
        // Shared by all channels, so a key is not handed out twice and a message still queued for
        // a closed channel cannot reach a newer one. A refused listen uses up its number as well.
        static int nextKey = 1;
        const int key = nextKey++;
        if (!qdm_js_channel_listen(key, name.data(), len(name))) return false;
        // Set only after the page has accepted, so a refused channel stays closed and may try
        // again.
        key_ = key;
        operation_ = operation;
        handler_ = std::move(handler);
        page_.listening_[key_] = this;
        return true;
    }
    void close() override {
        if (key_ == 0) return;
        // The page and the map both need the key, so it is cleared after them.
        qdm_js_channel_close(key_);
        page_.listening_.erase(key_);
        key_ = 0;
        handler_ = nullptr;
    }

    // A message for this channel: the operation must be the one it offers
    // and the sender's domain one it admits.
    void deliver(const std::string& senderDomain, const std::string& operation, std::string text) {
        if (operation != operation_ || !handler_) return;
        // The channel's own domain is asked from the page for each message; a sender that is not
        // admitted is dropped without a notice to either side.
        if (!isDomainAdmitted(allowed_, domain(), senderDomain)) return;
        // Runs a copy, because the handler may close the channel, and close() empties handler_
        // while the call is still going on.
        auto handler = handler_;
        handler(std::move(text));
    }

private:
    BrowserPage& page_;
    std::vector<std::string> allowed_;
    int key_ = 0;
    std::string operation_;
    std::function<void(std::string)> handler_;
};

BrowserPage::BrowserPage() {
    thePage = this;
}

BrowserPage::~BrowserPage() {
    // Leaves the entry alone when a newer page object has replaced this one.
    if (thePage == this) thePage = nullptr;
}

BrowserPage* BrowserPage::current() {
    return thePage;
}

PageAnswer BrowserPage::call(std::string_view function, std::span<const PageValue> arguments) {
    // Arguments pile up on the page's side in the order they are pushed, so the list is emptied
    // before a new call begins.
    qdm_js_page_args_clear();
    for (const PageValue& v : arguments) {
        if (const double* d = std::get_if<double>(&v))
            qdm_js_page_arg_number(*d);
        else if (const std::string* s = std::get_if<std::string>(&v))
            qdm_js_page_arg_string(s->data(), len(*s));
        else
            qdm_js_page_arg_none();
    }
    return answer(qdm_js_page_call(function.data(), len(function)));
}

PageAnswer BrowserPage::callFixed(FixedScript script) {
    // The enumerator's number itself goes to the page, so renumbering FixedScript would change
    // which script runs.
    return answer(qdm_js_page_call_fixed(static_cast<int>(script)));
}

bool BrowserPage::navigate(std::string_view address, std::string_view target) {
    // Addresses that fail this test are refused before the page sees them.
    if (!isOpenableAddress(address)) return false;
    return qdm_js_page_navigate(address.data(), len(address), target.data(), len(target)) != 0;
}

std::string BrowserPage::loadAddress() const {
    return pageText(kAddress);
}

std::vector<std::pair<std::string, std::string>> BrowserPage::startParameters() const {
    const std::string all = pageText(kParameters);
    std::vector<std::string> parts;
    size_t start = 0;
    // Cuts the text at each NUL and keeps empty pieces between two of them, so an empty value does
    // not shift the pairs after it: a, NUL, NUL, b, NUL, 2 gives the parts a, empty, b and 2, and
    // so a with no text and b with 2.
    while (start < all.size()) {
        size_t end = all.find('\0', start);
        if (end == std::string::npos) end = all.size();
        parts.push_back(all.substr(start, end - start));
        start = end + 1;
    }
    std::vector<std::pair<std::string, std::string>> out;
    // Stops before a last name that has no value: of three parts only the first two make a pair.
    for (size_t i = 0; i + 1 < parts.size(); i += 2)
        out.emplace_back(parts[i], parts[i + 1]);
    return out;
}

std::string BrowserPage::language() const {
    return pageText(kLanguage);
}

std::unique_ptr<LocalChannel> BrowserPage::openChannel(std::vector<std::string> allowedDomains) {
    return std::make_unique<BrowserChannel>(*this, std::move(allowedDomains));
}

void BrowserPage::arrived(int key, std::string senderDomain, std::string operation, std::string text) {
    // Only queues, so the program's handlers run from pollChannels() and not in the middle of the
    // page's event.
    arrived_.push_back({key, std::move(senderDomain), std::move(operation), std::move(text)});
}

void BrowserPage::pollChannels() {
    std::vector<Message> messages;
    // Works on a batch taken out of the queue. A message that arrives while a handler runs waits
    // for the next poll, so a handler that sends to its own channel cannot keep this loop going
    // for ever.
    messages.swap(arrived_);
    for (Message& m : messages) {
        // Looked up afresh: a handler may have closed a channel.
        auto it = listening_.find(m.key);
        if (it != listening_.end()) it->second->deliver(m.domain, m.operation, std::move(m.text));
    }
}

std::optional<std::vector<uint8_t>> BrowserPage::readStored(std::string_view application, std::string_view entry) {
    uint8_t* bytes = nullptr;
    const int n = qdm_js_store_read(application.data(), len(application), entry.data(), len(entry), &bytes);
    // A negative length means there is no such entry, while 0 is an entry without bytes and gives
    // an empty vector.
    if (n < 0) return std::nullopt;
    // Copies before the page's buffer is freed; with a length of 0 the pointer may be null, which
    // both the copy and free() accept.
    std::vector<uint8_t> out(bytes, bytes + n);
    std::free(bytes);
    return out;
}

bool BrowserPage::writeStored(std::string_view application, std::string_view entry, std::span<const uint8_t> bytes) {
    return qdm_js_store_write(application.data(), len(application), entry.data(), len(entry), bytes.data(),
                              static_cast<int>(bytes.size())) != 0;
}

} // namespace host

// Called by the page for each message to a listening channel. The texts are copied into strings
// here, each up to its first NUL, so the page may release its buffers once this returns. Without a
// page object the message is dropped.
extern "C" EMSCRIPTEN_KEEPALIVE void qdm_browser_channel_message(int key, const char* domain, const char* operation,
                                                                 const char* text) {
    if (auto* page = host::BrowserPage::current()) page->arrived(key, domain, operation, text);
}
