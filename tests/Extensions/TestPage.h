// A page that tests script: page functions answer what the test sets, every
// call and navigation is recorded, and local channels run in memory between
// the pages of one registry, each page with its domain.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Host/Page.h"

namespace pagetest {

// Stands in for a host page in tests: a test sets the public fields beforehand, and the code under
// test leaves its calls, navigations and stored bytes in them to be checked. Channels opened from
// a page share its registry: listening puts a pointer to the channel's own listener there, and
// sending queues a string if that listener admits it. Nothing reaches a handler until some page of
// the registry is polled.
struct Call {
    std::string function;
    std::vector<host::PageValue> arguments;
};

struct Navigation {
    std::string address, target;
};

class TestPage;

// Listening channels by name, shared by the pages of a test.
struct ChannelRegistry {
    struct Listener {
        std::vector<std::string> allowed;
        std::string domain, operation;
        std::function<void(std::string)> handler;
    };
    // The pointers don't own: each points into the channel that listens, which has to remove its
    // entry before it goes away.
    std::map<std::string, Listener*> listeners;
    // Admitted strings by channel name, handed over between ticks.
    std::vector<std::pair<std::string, std::string>> queued;

    // What a host does between ticks.
    void deliver() {
        // Taking the queue out first lets a handler send while the loop runs. If the handler for
        // "a" sends a reply, the reply lands in the emptied queue and waits for the next delivery.
        auto due = std::move(queued);
        queued.clear();
        // The name is looked up again for each string, so one whose listener has closed since the
        // send is dropped, and one whose name was taken over goes to the new listener.
        for (auto& [name, text] : due)
            if (auto it = listeners.find(name); it != listeners.end()) it->second->handler(std::move(text));
    }
};

class TestPage : public host::Page {
public:
    // The default registry is built anew for each page, so pages that are to reach each other must
    // be given the same pointer.
    explicit TestPage(std::shared_ptr<ChannelRegistry> registry = std::make_shared<ChannelRegistry>(),
                      std::string domain = "example.org")
        : registry_(std::move(registry)), domain_(std::move(domain)) {}

    bool available() const override { return pageThere; }
    host::PageAnswer call(std::string_view function, std::span<const host::PageValue> arguments) override {
        // Recorded before the presence check, so calls made while the page is absent are listed
        // too.
        calls.push_back({std::string(function), {arguments.begin(), arguments.end()}});
        if (!pageThere) return {};
        auto it = answers.find(std::string(function));
        // A function without a set answer still gets one marked true with an empty value, unlike
        // the default answer of an absent page.
        return it != answers.end() ? it->second : host::PageAnswer{true, {}};
    }
    host::PageAnswer callFixed(host::FixedScript script) override {
        fixedCalls.push_back(script);
        if (!pageThere) return {};
        if (script == host::FixedScript::UserAgent) return userAgent;
        return pageAddress;
    }
    bool navigate(std::string_view address, std::string_view target) override {
        navigations.push_back({std::string(address), std::string(target)});
        return true;
    }
    std::string loadAddress() const override { return load; }
    std::vector<std::pair<std::string, std::string>> startParameters() const override { return {}; }
    std::string language() const override { return lang; }
    std::unique_ptr<host::LocalChannel> openChannel(std::vector<std::string> allowedDomains) override;
    // Delivers for the whole registry, including strings meant for channels of other pages.
    void pollChannels() override { registry_->deliver(); }
    ChannelRegistry& registry() { return *registry_; }
    std::optional<std::vector<uint8_t>> readStored(std::string_view application, std::string_view entry) override {
        auto it = store.find({std::string(application), std::string(entry)});
        // An entry written with zero bytes is still found and comes back as an empty vector,
        // distinct from nullopt.
        if (it == store.end()) return std::nullopt;
        return it->second;
    }
    bool writeStored(std::string_view application, std::string_view entry, std::span<const uint8_t> bytes) override {
        store[{std::string(application), std::string(entry)}] = {bytes.begin(), bytes.end()};
        return true;
    }

    bool pageThere = true;
    std::map<std::string, host::PageAnswer> answers;
    host::PageAnswer userAgent{true, std::string("Mozilla/5.0 Firefox/120.0")};
    host::PageAnswer pageAddress{true, std::string("https://example.org/game/index.html")};
    std::string load = "https://example.org/game/game.swf";
    std::string lang = "fr";
    std::vector<Call> calls;
    std::vector<host::FixedScript> fixedCalls;
    std::vector<Navigation> navigations;
    std::map<std::pair<std::string, std::string>, std::vector<uint8_t>> store;

private:
    friend class TestChannel;
    std::shared_ptr<ChannelRegistry> registry_;
    std::string domain_;
};

class TestChannel : public host::LocalChannel {
public:
    TestChannel(std::shared_ptr<ChannelRegistry> registry, std::string domain, std::vector<std::string> allowed)
        : registry_(std::move(registry)) {
        listener_.domain = std::move(domain);
        listener_.allowed = std::move(allowed);
    }
    // Without this the registry would keep a pointer into a destroyed channel.
    ~TestChannel() override { close(); }
    std::string domain() const override { return listener_.domain; }
    bool send(std::string_view name, std::string_view operation, std::string_view text) override {
        auto it = registry_->listeners.find(std::string(name));
        if (it == registry_->listeners.end()) return false;
        ChannelRegistry::Listener& to = *it->second;
        // A string refused for its operation or domain is not queued, yet the send still returns
        // true; false means only that nobody listens under the name.
        if (to.operation == operation && host::isDomainAdmitted(to.allowed, to.domain, listener_.domain))
            registry_->queued.emplace_back(std::string(name), std::string(text));
        return true;
    }
    bool listen(std::string_view name, std::string_view operation,
                std::function<void(std::string)> handler) override {
        // A channel holding a name must close before it can listen again, and a name in use is not
        // taken over.
        if (!name_.empty() || registry_->listeners.count(std::string(name)) != 0) return false;
        name_ = name;
        listener_.operation = operation;
        listener_.handler = std::move(handler);
        registry_->listeners[name_] = &listener_;
        return true;
    }
    void close() override {
        if (!name_.empty()) registry_->listeners.erase(name_);
        name_.clear();
    }

private:
    std::shared_ptr<ChannelRegistry> registry_;
    ChannelRegistry::Listener listener_;
    std::string name_;
};

inline std::unique_ptr<host::LocalChannel> TestPage::openChannel(std::vector<std::string> allowedDomains) {
    return std::make_unique<TestChannel>(registry_, domain_, std::move(allowedDomains));
}

}  // namespace pagetest
