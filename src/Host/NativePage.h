// The page of a program that runs on the desktop: there is no page to call
// into, addresses go to the desktop's opener, local channels are Unix-domain
// sockets in the user's runtime folder and the store is a folder of files in
// the user's data folder.
#pragma once

#include <sys/types.h>

#include <memory>
#include <string>
#include <vector>

#include "Host/Page.h"

namespace host {

struct NativePageOptions {
    // The domain this program reports on its local channels.
    std::string domain = "localhost";
    std::string loadAddress;
    // Empty: $XDG_RUNTIME_DIR, else a private folder under /tmp.
    std::string runtimeDir;
    // Empty: $XDG_DATA_HOME, else ~/.local/share.
    std::string dataDir;
    // The desktop's opener, found on PATH.
    std::string opener = "xdg-open";
};

class NativeChannel;

class NativePage : public Page {
public:
    explicit NativePage(NativePageOptions options = {});
    ~NativePage() override;
    // Its channels point back at it.
    NativePage(const NativePage&) = delete;
    NativePage& operator=(const NativePage&) = delete;

    bool available() const override { return false; }
    PageAnswer call(std::string_view, std::span<const PageValue>) override { return {}; }
    PageAnswer callFixed(FixedScript) override { return {}; }
    // http and https addresses, and relative ones resolved against an http
    // or https load address; the target has no meaning on the desktop.
    bool navigate(std::string_view address, std::string_view target) override;
    std::string loadAddress() const override { return options_.loadAddress; }
    std::vector<std::pair<std::string, std::string>> startParameters() const override { return {}; }
    // From LC_ALL, LC_MESSAGES or LANG: "fr_CA.UTF-8" gives "fr-CA"; "en"
    // when none is set or it is "C" or "POSIX".
    std::string language() const override;
    std::unique_ptr<LocalChannel> openChannel(std::vector<std::string> allowedDomains) override;
    void pollChannels() override;
    std::optional<std::vector<uint8_t>> readStored(std::string_view application, std::string_view entry) override;
    bool writeStored(std::string_view application, std::string_view entry,
                     std::span<const uint8_t> bytes) override;

    // Where the sockets of channel names live, made on first use with mode
    // 0700; "" when there is no safe place.
    const std::string& channelDir();
    // The file of a store entry ("" for an empty name).
    std::string storePath(std::string_view application, std::string_view entry) const;

private:
    friend class NativeChannel;

    NativePageOptions options_;
    std::string channelDir_;
    bool channelDirTried_ = false;
    std::vector<NativeChannel*> listening_;
    std::vector<pid_t> openers_;
};

// A name as one path component: letters, digits, '-' and '_' stay, every
// other byte becomes %XX, so no name can be ".", "..", hold a '/' or a NUL.
std::string encodeFileName(std::string_view name);

}  // namespace host
