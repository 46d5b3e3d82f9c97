// The page facet inside a web page: page functions called by name, the two
// fixed scripts, addresses opened in browser targets, the page's address and
// start parameters, the browser's language, local channels between pages of
// the same origin (BroadcastChannel) and the store in the page's local
// storage, with names encoded.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Host/Page.h"

namespace host {

class BrowserChannel;

class BrowserPage : public Page {
public:
    BrowserPage();
    ~BrowserPage() override;

    // The one page of the program, which the page's channel messages reach.
    static BrowserPage* current();

    bool available() const override { return true; }
    PageAnswer call(std::string_view function, std::span<const PageValue> arguments) override;
    PageAnswer callFixed(FixedScript script) override;
    bool navigate(std::string_view address, std::string_view target) override;
    std::string loadAddress() const override;
    std::vector<std::pair<std::string, std::string>> startParameters() const override;
    std::string language() const override;
    std::unique_ptr<LocalChannel> openChannel(std::vector<std::string> allowedDomains) override;
    void pollChannels() override;
    std::optional<std::vector<uint8_t>> readStored(std::string_view application, std::string_view entry) override;
    bool writeStored(std::string_view application, std::string_view entry,
                     std::span<const uint8_t> bytes) override;

    // A message arrived on the page's channel of that key, from an origin
    // of that host name; it waits for pollChannels.
    void arrived(int key, std::string senderDomain, std::string operation, std::string text);

private:
    friend class BrowserChannel;
    struct Message {
        int key;
        std::string domain, operation, text;
    };
    std::map<int, BrowserChannel*> listening_;
    std::vector<Message> arrived_;
};

} // namespace host
