#include "Host/NativePage.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

extern char** environ;

namespace host {

namespace {

// A sender's message: domain, operation and text, each a 32-bit
// little-endian length and its bytes. Larger messages are dropped.
constexpr size_t kMaxMessage = 1 << 20;
// Connections read at the same time; more wait in the socket's backlog.
constexpr size_t kMaxPending = 64;

// An unset variable and an empty one look the same to the callers.
std::string envOr(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

// prefix must be in lower case, since only text is folded.
bool startsWithIgnoringCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

bool isHttpAddress(std::string_view address) {
    return startsWithIgnoringCase(address, "http:") || startsWithIgnoringCase(address, "https:");
}

// A relative address against an http or https base: "/x" replaces the
// base's path, anything else its last part (the query and fragment of the
// base go).
std::string resolveAgainst(std::string_view base, std::string_view relative) {
    const size_t cut = base.find_first_of("?#");
    if (cut != std::string_view::npos) base = base.substr(0, cut);
    const size_t hostStart = base.find("//");
    const size_t pathStart = hostStart == std::string_view::npos ? base.size() : base.find('/', hostStart + 2);
    const std::string_view origin = base.substr(0, std::min(pathStart, base.size()));
    if (!relative.empty() && relative[0] == '/') return std::string(origin) + std::string(relative);
    if (pathStart == std::string_view::npos || pathStart >= base.size()) return std::string(origin) + "/" + std::string(relative);
    const size_t lastSlash = base.rfind('/');
    return std::string(base.substr(0, lastSlash + 1)) + std::string(relative);
}

// A folder that is ours alone: made with 0700 when missing, refused when it
// is a link, belongs to someone else or others may enter it.
bool privateDir(const std::string& path) {
    // A folder that exists already is no failure, but it has to pass the checks below like a new
    // one.
    if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) return false;
    struct stat st {};
    // lstat looks at a link itself, which then fails S_ISDIR; stat would follow it.
    if (::lstat(path.c_str(), &st) != 0) return false;
    // The mask covers the group and other bits: 0700 passes, 0750 leaves 050 and is refused.
    return S_ISDIR(st.st_mode) && st.st_uid == ::getuid() && (st.st_mode & 077) == 0;
}

// mkdir -p, each new level 0700.
bool makeDirs(const std::string& path) {
    // Starting at 1 steps over a leading slash: /a/b makes /a at i = 2 and /a/b at i = 4.
    for (size_t i = 1; i <= path.size(); ++i) {
        if (i != path.size() && path[i] != '/') continue;
        const std::string part = path.substr(0, i);
        if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
    }
    // EEXIST is also what a plain file in the way gives, so the end result is checked.
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool socketAddress(const std::string& path, sockaddr_un& address) {
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    // The path needs room for its closing null, so one that just fills sun_path is refused rather
    // than cut.
    if (path.size() >= sizeof address.sun_path) return false;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    return true;
}

// A field of 300 bytes starts with 2C 01 00 00.
void appendField(std::string& out, std::string_view field) {
    const auto n = static_cast<uint32_t>(field.size());
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<char>((n >> (8 * i)) & 0xFF));
    out.append(field);
}

// Reads the next field at pos; false when the message is cut short.
bool takeField(std::string_view message, size_t& pos, std::string& field) {
    // pos never passes the end of the message, so the subtraction cannot wrap. Comparing n with
    // what is left also avoids an overflow in pos + n.
    if (message.size() - pos < 4) return false;
    uint32_t n = 0;
    for (int i = 0; i < 4; ++i)
        n |= static_cast<uint32_t>(static_cast<unsigned char>(message[pos + i])) << (8 * i);
    pos += 4;
    if (message.size() - pos < n) return false;
    field.assign(message.substr(pos, n));
    pos += n;
    return true;
}

// send() may take a part, so the rest is offered again. MSG_NOSIGNAL turns a closed peer into an
// error instead of a SIGPIPE that would end the program.
bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

}  // namespace

// Escapes slash and dot, so a name stays one path component and cannot be "..": a/b.c becomes
// a%2Fb%2Ec. The percent sign is escaped too, which keeps different names different. An empty name
// stays empty, so the callers deal with that first.
std::string encodeFileName(std::string_view name) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (const char c : name) {
        const auto u = static_cast<unsigned char>(c);
        if ((u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '-' || u == '_') {
            out.push_back(c);
        } else {
            out.push_back('%');
            out.push_back(kHex[u >> 4]);
            out.push_back(kHex[u & 15]);
        }
    }
    return out;
}

// One channel: a sender always, a listener once listen() succeeded.
class NativeChannel : public LocalChannel {
public:
    NativeChannel(NativePage& page, std::vector<std::string> allowed)
        : page_(page), allowed_(std::move(allowed)) {}
    ~NativeChannel() override { close(); }

    std::string domain() const override { return page_.options_.domain; }

    // True means the whole message was handed to the socket, not that a listener admitted it. The
    // close at the end marks the message as complete for the receiver.
    bool send(std::string_view name, std::string_view operation, std::string_view text) override {
        const std::string path = socketPath(name);
        sockaddr_un address{};
        if (path.empty() || !socketAddress(path, address)) return false;
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        if (fd < 0) return false;
        bool sent = false;
        // A full backlog answers at once rather than blocking the tick.
        if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) {
            // Once connected, the socket blocks again so that writeAll() can wait for room, at
            // most a second for a send() call before it fails.
            const int flags = ::fcntl(fd, F_GETFL);
            ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
            timeval limit{1, 0};
            ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
            std::string message;
            appendField(message, domain());
            appendField(message, operation);
            appendField(message, text);
            // The size is tested first, so nothing of an oversized message is written; the limit
            // includes the three length fields.
            sent = message.size() <= kMaxMessage && writeAll(fd, message);
        }
        ::close(fd);
        return sent;
    }

    bool listen(std::string_view name, std::string_view operation,
                std::function<void(std::string)> handler) override {
        // A channel listens to one name at a time; close() frees it for another.
        if (fd_ >= 0) return false;
        const std::string path = socketPath(name);
        sockaddr_un address{};
        if (path.empty() || !socketAddress(path, address)) return false;
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        if (fd < 0) return false;
        auto bindIt = [&] { return ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0; };
        bool bound = bindIt();
        // bind() fails on an existing file whether or not a listener is behind it, so the file is
        // removed and the bind tried once more when the probe is refused.
        if (!bound && errno == EADDRINUSE && isStale(address)) {
            ::unlink(path.c_str());
            bound = bindIt();
        }
        if (!bound || ::listen(fd, 16) != 0) {
            ::close(fd);
            return false;
        }
        // Members are set after everything succeeded, so a failed listen() leaves the channel as
        // it was.
        fd_ = fd;
        path_ = path;
        operation_ = operation;
        handler_ = std::move(handler);
        page_.listening_.push_back(this);
        return true;
    }

    // Does nothing on a channel that is not listening, so the destructor, the page and a handler
    // may all call it.
    void close() override {
        if (fd_ < 0) return;
        for (Pending& p : pending_)
            ::close(p.fd);
        pending_.clear();
        ::close(fd_);
        ::unlink(path_.c_str());
        fd_ = -1;
        // Without this, pollChannels() would keep a pointer to a channel that may be destroyed.
        auto& list = page_.listening_;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
    }

    // Accepts and reads what is there; whole messages go to the handler.
    void poll() {
        while (pending_.size() < kMaxPending) {
            const int fd = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
            if (fd < 0) break;
            // The folder is private already; a peer of another user is not
            // one of ours all the same.
            ucred peer{};
            socklen_t size = sizeof peer;
            if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0 || peer.uid != ::getuid()) {
                ::close(fd);
                continue;
            }
            pending_.push_back({fd, {}});
        }
        // Texts are gathered first and handed out after the loop, because a handler that closes
        // the channel empties pending_.
        std::vector<std::string> arrived;
        for (size_t i = 0; i < pending_.size();) {
            Pending& p = pending_[i];
            bool done = false;
            bool keep = true;
            char buffer[4096];
            // Reads until the socket has nothing more, so a message may arrive in pieces over
            // several polls.
            for (;;) {
                const ssize_t n = ::recv(p.fd, buffer, sizeof buffer, 0);
                if (n > 0) {
                    p.bytes.append(buffer, static_cast<size_t>(n));
                    // Tested after each chunk, so a connection holds at most one buffer more than
                    // the limit before it is dropped.
                    if (p.bytes.size() > kMaxMessage) {
                        keep = false;
                        break;
                    }
                    continue;
                }
                // Zero means the sender closed and the message is complete. EAGAIN sets neither
                // flag, so the connection waits for the next poll.
                if (n == 0) done = true;
                else if (errno == EINTR) continue;
                else if (errno != EAGAIN && errno != EWOULDBLOCK) keep = false;
                break;
            }
            if (done && keep) {
                std::string text;
                if (admit(p.bytes, text)) arrived.push_back(std::move(text));
            }
            if (done || !keep) {
                ::close(p.fd);
                // The next entry moves into this place, so i stays; p is no longer valid after the
                // erase.
                pending_.erase(pending_.begin() + static_cast<std::ptrdiff_t>(i));
            } else {
                ++i;
            }
        }
        // The handler may close this channel; it gets what had arrived.
        auto handler = handler_;
        // Calls a copy of the handler, and no member is used from here on, since the handler may
        // even destroy the channel.
        for (std::string& text : arrived)
            handler(std::move(text));
    }

private:
    struct Pending {
        int fd;
        std::string bytes;
    };

    std::string socketPath(std::string_view name) const {
        if (name.empty()) return {};
        const std::string& dir = page_.channelDir();
        if (dir.empty()) return {};
        return dir + "/" + encodeFileName(name);
    }

    // Nobody answers on a socket file a crashed program left behind.
    static bool isStale(const sockaddr_un& address) {
        const int probe = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (probe < 0) return false;
        // Other failures do not count as stale, so the file is left alone then. errno is read
        // before close() can change it.
        const bool refused =
            ::connect(probe, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 && errno == ECONNREFUSED;
        ::close(probe);
        return refused;
    }

    // Bytes left after the third field refuse the message as much as missing ones. text may be
    // filled even on false, and poll() ignores it then.
    bool admit(std::string_view message, std::string& text) const {
        size_t pos = 0;
        std::string senderDomain, operation;
        if (!takeField(message, pos, senderDomain) || !takeField(message, pos, operation) ||
            !takeField(message, pos, text) || pos != message.size())
            return false;
        return operation == operation_ && isDomainAdmitted(allowed_, domain(), senderDomain);
    }

    NativePage& page_;
    std::vector<std::string> allowed_;
    int fd_ = -1;
    std::string path_;
    std::string operation_;
    std::function<void(std::string)> handler_;
    std::vector<Pending> pending_;
};

NativePage::NativePage(NativePageOptions options) : options_(std::move(options)) {}

NativePage::~NativePage() {
    // Walks a copy, as close() takes the channel out of listening_. Channels closed here have fd_
    // at -1, so their own destructors later return before touching the page.
    for (NativeChannel* channel : std::vector<NativeChannel*>(listening_))
        channel->close();
    // WNOHANG keeps the exit from waiting for an opener still running.
    for (pid_t pid : openers_)
        ::waitpid(pid, nullptr, WNOHANG);
}

// True means the opener was started, not that it showed the address. The second argument is
// ignored.
bool NativePage::navigate(std::string_view address, std::string_view) {
    if (!isOpenableAddress(address)) return false;
    std::string target(address);
    if (!isHttpAddress(address)) {
        // A relative address on the desktop would name a local file.
        if (!isHttpAddress(options_.loadAddress)) return false;
        target = resolveAgainst(options_.loadAddress, address);
        // The joined address is checked again, since the first check saw just the relative part.
        if (!isOpenableAddress(target) || !isHttpAddress(target)) return false;
    }
    // An argument vector, no shell: the address cannot become a command.
    std::string program = options_.opener;
    // argv points into program and target, which must live until the spawn call returns.
    char* argv[] = {program.data(), target.data(), nullptr};
    pid_t pid = 0;
    if (::posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ) != 0) return false;
    openers_.push_back(pid);
    return true;
}

std::string NativePage::language() const {
    std::string locale;
    // The first variable that is not empty decides, in the usual order of precedence for locales.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        locale = envOr(name);
        if (!locale.empty()) break;
    }
    // de_DE.UTF-8 becomes de-DE; C.UTF-8 is cut to C and so gives en.
    locale = locale.substr(0, locale.find_first_of(".@"));
    if (locale.empty() || locale == "C" || locale == "POSIX") return "en";
    std::replace(locale.begin(), locale.end(), '_', '-');
    return locale;
}

std::unique_ptr<LocalChannel> NativePage::openChannel(std::vector<std::string> allowedDomains) {
    return std::make_unique<NativeChannel>(*this, std::move(allowedDomains));
}

void NativePage::pollChannels() {
    // A handler may close or destroy other channels, so the loop runs over a copy and looks a
    // pointer up in listening_ before using it. The openers are kept while waitpid() returns 0,
    // which means still running.
    for (NativeChannel* channel : std::vector<NativeChannel*>(listening_))
        if (std::find(listening_.begin(), listening_.end(), channel) != listening_.end()) channel->poll();
    // Reap the openers that have ended.
    std::erase_if(openers_, [](pid_t pid) { return ::waitpid(pid, nullptr, WNOHANG) != 0; });
}

// Tried once: a failure leaves channelDir_ empty for the life of the page, and send() and listen()
// then return false.
const std::string& NativePage::channelDir() {
    if (channelDirTried_) return channelDir_;
    channelDirTried_ = true;
    std::string base = options_.runtimeDir.empty() ? envOr("XDG_RUNTIME_DIR") : options_.runtimeDir;
    // A relative path is ignored like a missing one. The fallback lies in a folder shared by all
    // users, so it must itself pass privateDir(); for user 1000 the result is
    // /tmp/qdm-1000/qdm-channels.
    if (base.empty() || base[0] != '/') {
        base = "/tmp/qdm-" + std::to_string(::getuid());
        if (!privateDir(base)) return channelDir_;
    }
    const std::string dir = base + "/qdm-channels";
    if (privateDir(dir)) channelDir_ = dir;
    return channelDir_;
}

// With /d as the data folder, no application name and the entry a.b, the path is
// /d/qdm/application/a%2Eb. An empty path tells the callers there is no place to store.
std::string NativePage::storePath(std::string_view application, std::string_view entry) const {
    if (entry.empty()) return {};
    std::string base = options_.dataDir.empty() ? envOr("XDG_DATA_HOME") : options_.dataDir;
    if (base.empty() || base[0] != '/') {
        const std::string home = envOr("HOME");
        if (home.empty() || home[0] != '/') return {};
        base = home + "/.local/share";
    }
    return base + "/qdm/" + encodeFileName(application.empty() ? "application" : application) + "/" +
           encodeFileName(entry);
}

std::optional<std::vector<uint8_t>> NativePage::readStored(std::string_view application, std::string_view entry) {
    const std::string path = storePath(application, entry);
    if (path.empty()) return std::nullopt;
    // O_NOFOLLOW refuses an entry that is itself a link.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return std::nullopt;
    std::optional<std::vector<uint8_t>> bytes;
    struct stat st {};
    // The same ceiling as for data files.
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size <= (512 << 20)) {
        std::vector<uint8_t> data(static_cast<size_t>(st.st_size));
        size_t got = 0;
        while (got < data.size()) {
            const ssize_t n = ::read(fd, data.data() + got, data.size() - got);
            if (n < 0 && errno == EINTR) continue;
            // A file that shrank after fstat() ends early here; got then falls short and nullopt
            // is returned.
            if (n <= 0) break;
            got += static_cast<size_t>(n);
        }
        // An empty file gives an empty vector, which differs from nullopt.
        if (got == data.size()) bytes = std::move(data);
    }
    ::close(fd);
    return bytes;
}

bool NativePage::writeStored(std::string_view application, std::string_view entry, std::span<const uint8_t> bytes) {
    const std::string path = storePath(application, entry);
    if (path.empty()) return false;
    const std::string dir = path.substr(0, path.rfind('/'));
    if (!makeDirs(dir)) return false;
    // A whole new file or none: a reader never sees half an entry.
    std::string temp = dir + "/.writing-XXXXXX";
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) return false;
    bool ok = true;
    size_t done = 0;
    while (ok && done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) ok = false;
        else done += static_cast<size_t>(n);
    }
    // close() comes first in the expression so that it runs after a failed write too, and an error
    // it reports counts as a failure.
    ok = ::close(fd) == 0 && ok;
    if (ok) ok = ::rename(temp.c_str(), path.c_str()) == 0;
    // Removes the temporary file on failure; an older entry at path is still whole.
    if (!ok) ::unlink(temp.c_str());
    return ok;
}

}  // namespace host
