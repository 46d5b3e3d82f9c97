// The desktop page: the file store, the desktop opener and local channels
// over Unix-domain sockets, in folders of the test's own.
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "Host/NativePage.h"
#include "Program/RunProgram.h"

namespace {

namespace fs = std::filesystem;

// Pages made from the same folder share one store and one channel folder and differ only in
// domain, which is what lets the channel tests have several pages talk to each other.
host::NativePage pageIn(const programtest::TempDir& dir, std::string domain = "localhost") {
    host::NativePageOptions o;
    o.domain = std::move(domain);
    o.runtimeDir = dir.path().string();
    o.dataDir = (dir / "data").string();
    return host::NativePage(o);
}

sockaddr_un socketAt(const fs::path& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string p = path.string();
    // The extra byte copies the terminating zero along with the path.
    std::memcpy(address.sun_path, p.c_str(), p.size() + 1);
    return address;
}

// Every file under root, relative to it.
std::vector<std::string> filesUnder(const fs::path& root) {
    std::vector<std::string> out;
    // The walk gives entries in no fixed order, so callers should compare counts or look at each
    // path, not at positions. Folders are left out.
    for (const auto& e : fs::recursive_directory_iterator(root))
        if (e.is_regular_file()) out.push_back(fs::relative(e.path(), root).string());
    return out;
}

TEST(NativePage, HasNoPage) {
    programtest::TempDir dir;
    host::NativePage page = pageIn(dir);
    EXPECT_FALSE(page.available());
    // Without a page both kinds of call must still return an answer, one with ok false.
    const host::PageValue arguments[] = {1.0};
    EXPECT_FALSE(page.call("f", arguments).ok);
    EXPECT_FALSE(page.callFixed(host::FixedScript::PageAddress).ok);
    EXPECT_TRUE(page.startParameters().empty());
}

TEST(NativePage, StoreEntriesStayInTheApplicationsFolder) {
    programtest::TempDir dir;
    host::NativePage page = pageIn(dir);
    const std::vector<uint8_t> bytes = {1, 2, 3};
    // Names that would leave the folder or hide in it if used as paths, and pairs that a careless
    // encoding would merge: "." and "%2E" would meet if a dot were written as %2E and percent
    // signs left alone. The last name is given its length, 9, because a plain C string would stop
    // at the zero.
    const std::string names[] = {"save",    "..",  ".",     "../../escape", "/etc/passwd", "a/b",
                                 "a\\b",    "%2E", "é.txt", std::string("nul\0after", 9)};
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(page.writeStored("My game", name, bytes));
        EXPECT_EQ(page.readStored("My game", name), bytes);
    }
    // Each name its own file, all of them directly in the application's
    // folder, and nothing anywhere else.
    const fs::path appDir = dir / "data" / "qdm" / host::encodeFileName("My game");
    const auto files = filesUnder(dir / "data");
    // Ten names must give ten files. Fewer would mean that two names share one, which the read
    // straight after each write above can't show.
    EXPECT_EQ(files.size(), std::size(names));
    for (const std::string& f : files) {
        EXPECT_EQ(fs::path(f).parent_path(), fs::path("qdm") / host::encodeFileName("My game")) << f;
        EXPECT_NE(fs::path(f).filename().string().front(), '.') << f;
    }
    // Had the name with the zero in it been cut there, this shorter name would find its file.
    EXPECT_EQ(page.readStored("My game", std::string("nul", 3)), std::nullopt);
    // The application's name is part of the key: "save" exists, but under the other game.
    EXPECT_EQ(page.readStored("Other game", "save"), std::nullopt);
    // An empty name stores nothing.
    EXPECT_FALSE(page.writeStored("My game", "", bytes));
    EXPECT_EQ(page.readStored("My game", ""), std::nullopt);
    // A later write replaces the entry.
    const std::vector<uint8_t> later = {9};
    ASSERT_TRUE(page.writeStored("My game", "save", later));
    EXPECT_EQ(page.readStored("My game", "save"), later);
    (void)appDir;
}

TEST(NativePage, StoreFailuresAreAnswersNotCrashes) {
    programtest::TempDir dir;
    host::NativePageOptions o;
    // The data folder is a file: nothing can be made under it.
    std::ofstream(dir / "blocker").put('x');
    // The blocker is a regular file, so creating a folder below it fails whatever rights the test
    // runs with. Writing must then return false and reading must find nothing.
    o.dataDir = (dir / "blocker").string();
    host::NativePage page(o);
    const std::vector<uint8_t> bytes = {1};
    EXPECT_FALSE(page.writeStored("g", "e", bytes));
    EXPECT_EQ(page.readStored("g", "e"), std::nullopt);
}

TEST(NativePage, AddressesGoToTheOpenerAsOneArgument) {
    programtest::TempDir dir;
    // A stand-in opener that writes its arguments, one a line.
    const fs::path opener = dir / "opener";
    const fs::path log = dir / "opened";
    {
        // The inner block closes the stream before the script is started. Until then its text may
        // still sit in the buffer, and Linux refuses to execute a file that is open for writing.
        std::ofstream script(opener);
        // The quoted "$@" keeps each argument whole, so an address split in two would show up as
        // two lines. Appending rather than overwriting makes a second start of the opener visible
        // as well.
        script << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> '" << log.string() << "'; done\n";
    }
    fs::permissions(opener, fs::perms::owner_all);
    struct Case {
        std::string load, address;
        const char* opened;  // nullptr: refused
    };
    // Relative addresses are resolved against the load address: "page.html" replaces "main.qdm?x"
    // and drops the query, while "/top.html" replaces the whole path. "-x" against a bare host
    // gains a slash and a full address in front, so the opener can't take it for an option. The
    // first address uses ${IFS} where a shell command would have a space, since a space alone gets
    // an address refused.
    const Case cases[] = {
        {"", "https://example.org/a?b=1&c=$(touch${IFS}x)`touch${IFS}x`", "https://example.org/a?b=1&c=$(touch${IFS}x)`touch${IFS}x`"},
        {"", "http://example.org/;rm -rf", nullptr},  // a space: refused
        {"", "javascript:alert(1)", nullptr},
        {"", "file:///etc/passwd", nullptr},
        {"", "-help", nullptr},  // relative, but no web address to resolve it against
        {"file:///home/me/game.qdm", "page.html", nullptr},
        {"https://example.org/game/main.qdm?x", "page.html", "https://example.org/game/page.html"},
        {"https://example.org/game/main.qdm", "/top.html", "https://example.org/top.html"},
        {"https://example.org", "-x", "https://example.org/-x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        // The opener appends, so a log left from the case before would spoil the line count.
        fs::remove(log);
        host::NativePageOptions o;
        o.opener = opener.string();
        o.loadAddress = c.load;
        o.runtimeDir = dir.path().string();
        {
            host::NativePage page(o);
            EXPECT_EQ(page.navigate(c.address, "_blank"), c.opened != nullptr);
            // A refused address starts no opener, so there is no log to wait for or to read.
            if (c.opened == nullptr) continue;
            // The opener ends soon; the page reaps it.
            for (int i = 0; i < 200 && !fs::exists(log); ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            // The shell creates the log before printf fills it, so the file can exist while still
            // empty. The short wait lets the line arrive and the script end before the poll.
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            page.pollChannels();
        }
        std::ifstream in(log);
        std::string line, all;
        int lines = 0;
        while (std::getline(in, line)) {
            // Only the last line is kept. Together with the count of one it stands for the whole
            // log.
            all = line;
            ++lines;
        }
        EXPECT_EQ(lines, 1);
        EXPECT_EQ(all, c.opened);
    }
    EXPECT_FALSE(fs::exists(dir / "x"));
}

TEST(NativePage, ChannelsCarryStringsBetweenPagesOfAdmittedDomains) {
    programtest::TempDir dir;
    host::NativePage receiverPage = pageIn(dir);
    host::NativePage friendPage = pageIn(dir);
    host::NativePage otherPage = pageIn(dir, "other.example");
    // An empty list of domains admits the page's own domain only: the message from other.example
    // below is refused.
    auto in = receiverPage.openChannel({});
    std::vector<std::string> got;
    ASSERT_TRUE(in->listen("inbox", "connectionHandler", [&](std::string s) { got.push_back(std::move(s)); }));
    EXPECT_EQ(in->domain(), "localhost");
    // The name is taken while it listens.
    auto second = receiverPage.openChannel({});
    EXPECT_FALSE(second->listen("inbox", "connectionHandler", [](std::string) {}));

    auto out = friendPage.openChannel({});
    // Big enough that it may come in several pieces, which the receiver has to join into one
    // string.
    const std::string big(100000, 'z');
    EXPECT_TRUE(out->send("inbox", "connectionHandler", "one"));
    EXPECT_TRUE(out->send("inbox", "connectionHandler", big));
    // True from send means that something listens under the name, not that the message was
    // accepted: this one and the refused one after it also give true. Only "nobody", where no one
    // listens, gives false. All the sends return before the receiver is first polled on this same
    // thread, so send must not wait for it to read.
    EXPECT_TRUE(out->send("inbox", "otherOperation", "wrong operation"));
    EXPECT_TRUE(otherPage.openChannel({})->send("inbox", "connectionHandler", "refused"));
    EXPECT_FALSE(out->send("nobody", "connectionHandler", "x"));
    // Handlers get their strings while the page is polled, so the test polls until both are in, or
    // gives up after 100 rounds of 5 ms.
    for (int i = 0; i < 100 && got.size() < 2; ++i) {
        receiverPage.pollChannels();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // One more poll after the expected strings gives a message that should have been dropped the
    // chance to show itself.
    receiverPage.pollChannels();
    EXPECT_EQ(got, (std::vector<std::string>{"one", big}));

    // A list of allowed domains admits those, and not the own one.
    in->close();
    // Written in capitals although the page's domain is "other.example": case doesn't count in the
    // comparison. The name "inbox" is free again because the first channel was closed.
    auto listed = receiverPage.openChannel({"OTHER.example"});
    got.clear();
    ASSERT_TRUE(listed->listen("inbox", "connectionHandler", [&](std::string s) { got.push_back(std::move(s)); }));
    // Sent before the admitted message, so that if it were let through it would be expected in the
    // list ahead of "listed".
    EXPECT_TRUE(out->send("inbox", "connectionHandler", "own"));
    EXPECT_TRUE(otherPage.openChannel({})->send("inbox", "connectionHandler", "listed"));
    for (int i = 0; i < 100 && got.empty(); ++i) {
        receiverPage.pollChannels();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    receiverPage.pollChannels();
    EXPECT_EQ(got, (std::vector<std::string>{"listed"}));
}

TEST(NativePage, ChannelFolderIsPrivateAndCutMessagesAreDropped) {
    programtest::TempDir dir;
    host::NativePage page = pageIn(dir);
    auto in = page.openChannel({});
    std::vector<std::string> got;
    ASSERT_TRUE(in->listen("box", "connectionHandler", [&](std::string s) { got.push_back(std::move(s)); }));
    struct stat st {};
    ASSERT_EQ(::stat((dir / "qdm-channels").c_str(), &st), 0);
    // The mask leaves only the permission bits. 0700 keeps other users out of the folder, and so
    // away from the sockets in it.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    // A sender that claims more bytes than it sends, and one that sends
    // garbage, are dropped; the channel goes on.
    for (const std::string& bytes : {std::string("\x09\0\0\0localhost", 13), std::string("\xff\xff\xff\xff", 4)}) {
        // A raw socket is used because the channel's own send offers no way to write a broken
        // message. Closing it straight after the write makes the receiver meet the end of the
        // stream in the middle of a message.
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        const sockaddr_un address = socketAt(dir / "qdm-channels" / "box");
        ASSERT_EQ(::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
        ASSERT_EQ(::write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
        ::close(fd);
    }
    auto out = page.openChannel({});
    // Sent after the two broken messages, so its arrival shows that the channel still accepts
    // connections, and the exact comparison below shows that neither of them reached the handler.
    EXPECT_TRUE(out->send("box", "connectionHandler", "fine"));
    for (int i = 0; i < 100 && got.empty(); ++i) {
        page.pollChannels();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(got, (std::vector<std::string>{"fine"}));
    // A socket file left behind by a program that ended is taken over.
    in.reset();
    {
        // Binding creates the socket file and closing does not remove it, which leaves what a
        // program that died would leave. The bind succeeds only if no file is there, so it also
        // checks that dropping the first channel removed its own.
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        const sockaddr_un address = socketAt(dir / "qdm-channels" / "box");
        ASSERT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
        ::close(fd);
    }
    auto again = page.openChannel({});
    EXPECT_TRUE(again->listen("box", "connectionHandler", [](std::string) {}));
}

TEST(NativePage, LanguageFromTheLocale) {
    struct Case {
        const char* all;
        const char* lang;
        const char* expected;
    };
    // A non-empty LC_ALL wins over LANG, and an empty one counts as not set. The encoding after
    // the dot and the modifier after the @ are cut off and the underscore becomes a hyphen, so
    // "de_DE@euro" gives "de-DE". C, POSIX and nothing at all fall back to "en".
    const Case cases[] = {{"", "fr_CA.UTF-8", "fr-CA"}, {"de_DE@euro", "en_US", "de-DE"}, {"", "C", "en"},
                          {"", "", "en"},                 {"", "POSIX", "en"}};
    programtest::TempDir dir;
    // The page is made once, before the variables change, so language has to read the environment
    // at each call.
    host::NativePage page = pageIn(dir);
    for (const Case& c : cases) {
        ::setenv("LC_ALL", c.all, 1);
        ::unsetenv("LC_MESSAGES");
        ::setenv("LANG", c.lang, 1);
        EXPECT_EQ(page.language(), c.expected) << c.all << " " << c.lang;
    }
    ::unsetenv("LC_ALL");
    ::unsetenv("LANG");
}

TEST(PageAddresses, OnlyHttpHttpsOrRelativeOpen) {
    struct Case {
        const char* address;
        bool openable;
    };
    // A colon makes a scheme only ahead of any path or query: "q=a:b" is fine, while "c:\windows"
    // counts as having the scheme "c". Two leading slashes, in either direction, name another host
    // and not a path, so they are refused, as are spaces, control characters and the empty
    // address.
    const Case cases[] = {
        {"http://a.example/x", true}, {"HTTPS://a.example", true},  {"page.html", true},
        {"dir/page.html?q=a:b", true}, {"/top", true},              {"#frag", true},
        {"javascript:alert(1)", false}, {"JAVASCRIPT:x", false},    {"vbscript:x", false},
        {"file:///etc/passwd", false}, {"data:text/html,x", false}, {"mailto:a@b", false},
        {"c:\\windows", false},        {"//evil.example", false},   {"\\\\evil\\share", false},
        {"/\\evil.example", false},    {" http://a", false},        {"java\nscript:x", false},
        {"http://a b", false},         {"", false},                 {"http://a\x7f", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(host::isOpenableAddress(c.address), c.openable) << c.address;
}

}  // namespace
