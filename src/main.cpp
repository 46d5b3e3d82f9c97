// qdm-player: plays the embedded game (or a data file) in a window or
// headless.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "AppFramework.h"
#include "CPreloader.h"
#include "GameSounds.h"
#include "Host/HeadlessHost.h"
#include "Host/Host.h"
#include "Host/InputScript.h"
#include "Host/NativePage.h"
#include "Host/SoftwareMixer.h"
#include "Host/Wav.h"
#include "RuntimeMain.h"
#include "Services/DataError.h"

namespace {

// Goes to standard output for --help, but to standard error after an unknown option or a missing
// value.
constexpr const char* kUsage = "usage: qdm-player [options]\n"
                               "Plays the embedded game.\n"
                               "\n"
                               "  --data FILE         play the application data file FILE instead\n"
                               "  --headless          no window and no audio device; the clock is virtual\n"
                               "  --ticks N           stop after N ticks once the application is ready\n"
                               "  --screenshot FILE   write the 1280 x 720 application area as PNG at exit\n"
                               "  --input FILE        with --headless: play the input events of the script FILE\n"
                               "  --audio FILE        with --headless: write the sound of the run as WAV at exit\n"
                               "  --domain NAME       the domain this program reports on local channels (localhost)\n"
                               "  --allow-domain NAME let programs of domain NAME send to this one's channels\n"
                               "                      (repeatable; none: only programs of its own domain)\n"
                               "  --help              show this help\n"
                               "  --version           show the version\n";

// An empty string or a tick count of 0 means that the option was not given. parse keeps this
// unambiguous by refusing empty values and tick counts below 1.
struct Options {
    std::string dataPath;
    bool headless = false;
    int64_t ticks = 0;
    std::string screenshot;
    std::string inputPath;
    std::string audioPath;
    std::string domain = "localhost";
    std::vector<std::string> allowedDomains;
};

// A name from the command line as one printable line: bytes that are not
// UTF-8, control characters and the backslash are written as escapes.
std::string shown(std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    // Writes one byte as a backslash escape. The backslash itself is doubled, so an escape in the
    // output cannot be confused with the same characters typed by the user.
    auto escape = [&](unsigned char c) {
        switch (c) {
        case '\n': out += "\\n"; return;
        case '\r': out += "\\r"; return;
        case '\t': out += "\\t"; return;
        case '\\': out += "\\\\"; return;
        default: out += "\\x"; out += kHex[c >> 4]; out += kHex[c & 15];
        }
    };
    for (size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x20 || c == 0x7F || c == '\\') {
            escape(c);
            ++i;
            continue;
        }
        if (c < 0x80) {
            out += static_cast<char>(c);
            ++i;
            continue;
        }
        // A well-formed sequence of 2 to 4 bytes, no overlong form, no
        // surrogate, nothing above U+10FFFF.
        const size_t n = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 ? 2 : 0;
        // Lead bytes 0x80 to 0xC1 gave n = 0, and 0xF5 and above gave 4 but fail the 0xF4 test
        // here. The length test must come before the loop, which reads up to n - 1 bytes ahead.
        bool ok = n != 0 && c <= 0xF4 && i + n <= text.size();
        for (size_t k = 1; ok && k < n; ++k)
            ok = (static_cast<unsigned char>(text[i + k]) & 0xC0) == 0x80;
        // For some lead bytes the range of the second byte is narrower than 0x80 to 0xBF: ED A0 80
        // would be a surrogate and E0 80 80 an overlong form, though both pass the loop above.
        if (ok && n >= 3) {
            const auto c1 = static_cast<unsigned char>(text[i + 1]);
            ok = !(c == 0xE0 && c1 < 0xA0) && !(c == 0xED && c1 >= 0xA0) && !(c == 0xF0 && c1 < 0x90) &&
                 !(c == 0xF4 && c1 >= 0x90);
        }
        // Only the lead byte is escaped and the scan resumes right behind it, so a broken sequence
        // swallows no readable text: the bytes C3 28 come out as \xc3 followed by an opening
        // parenthesis.
        if (!ok) {
            escape(c);
            ++i;
            continue;
        }
        out.append(text.substr(i, n));
        i += n;
    }
    return out;
}

// Fills options; returns -1 to go on, otherwise the exit code.
int parse(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // Takes the argument after the current option and advances i, so the loop does not see it
        // as an option of its own. Whatever stands there is taken: "--data --headless" names a
        // file called --headless. Returns null once it has reported a problem, and the callers
        // turn that into exit code 2.
        auto value = [&](const char* what) -> const char* {
            if (i + 1 >= argc) {
                std::cerr << "qdm-player: " << shown(arg) << " needs " << what << "\n" << kUsage;
                return nullptr;
            }
            const char* v = argv[++i];
            // An empty value would read as no option at all.
            if (*v == '\0') {
                std::cerr << "qdm-player: " << shown(arg) << " needs " << what << ", not an empty one\n";
                return nullptr;
            }
            return v;
        };
        // Ends parsing at once: arguments after it are not looked at, while a bad one before it
        // has already been reported.
        if (arg == "--help" || arg == "-h") {
            std::cout << kUsage;
            return 0;
        } else if (arg == "--version") {
            std::cout << "qdm-player " << QDM_VERSION << "\n";
            return 0;
        } else if (arg == "--headless") {
            options.headless = true;
        } else if (arg == "--data") {
            const char* v = value("a file name");
            if (!v) return 2;
            options.dataPath = v;
        } else if (arg == "--screenshot") {
            const char* v = value("a file name");
            if (!v) return 2;
            options.screenshot = v;
        } else if (arg == "--input") {
            const char* v = value("a file name");
            if (!v) return 2;
            options.inputPath = v;
        } else if (arg == "--audio") {
            const char* v = value("a file name");
            if (!v) return 2;
            options.audioPath = v;
        } else if (arg == "--domain" || arg == "--allow-domain") {
            const char* v = value("a domain name");
            if (!v) return 2;
            if (arg == "--domain")
                options.domain = v;
            else
                options.allowedDomains.emplace_back(v);
        } else if (arg == "--ticks") {
            const char* v = value("a number");
            if (!v) return 2;
            const char* end = v + std::strlen(v);
            // from_chars stops at the first character that is no digit, so ptr != end refuses
            // "10x"; a number too large for 64 bits comes back in ec.
            auto [ptr, ec] = std::from_chars(v, end, options.ticks);
            if (ec != std::errc() || ptr != end || options.ticks < 1) {
                std::cerr << "qdm-player: --ticks needs a number of at least 1, not \"" << shown(v) << "\"\n";
                return 2;
            }
        } else {
            std::cerr << "qdm-player: unknown option " << shown(arg) << "\n" << kUsage;
            return 2;
        }
    }
    // Checked after the loop, so that --headless may stand before or after the options that depend
    // on it.
    if (!options.inputPath.empty() && !options.headless) {
        std::cerr << "qdm-player: --input needs --headless (the window takes real input)\n";
        return 2;
    }
    if (!options.audioPath.empty() && !options.headless) {
        std::cerr << "qdm-player: --audio needs --headless (the window plays to the audio device)\n";
        return 2;
    }
    return -1;
}

// Data files and input scripts above this size are refused before they are
// read whole (a device such as /dev/zero never ends).
constexpr size_t kMaxFileBytes = size_t{512} << 20;

// Reads the whole of path into out; on failure error holds the system's
// reason.
bool readFile(const std::string& path, std::vector<uint8_t>& out, std::string& error) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error = std::strerror(errno);
        return false;
    }
    // Closes the descriptor on every return below, the failing ones included.
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat st {};
    // Asks about the open descriptor rather than the path, so the answer holds for the very file
    // that is read below, even if the path is replaced meanwhile.
    if (::fstat(fd, &st) != 0) {
        error = std::strerror(errno);
        return false;
    }
    // Opening a directory for reading succeeds on Linux, so it has to be turned away here.
    if (S_ISDIR(st.st_mode)) {
        error = std::strerror(EISDIR);
        return false;
    }
    const std::string tooLarge = "larger than " + std::to_string(kMaxFileBytes >> 20) + " MiB";
    // Only a regular file states a size that can be judged in advance; pipes and devices are held
    // to the cap by the counting in the loop.
    if (S_ISREG(st.st_mode) && static_cast<uintmax_t>(st.st_size) > kMaxFileBytes) {
        error = tooLarge;
        return false;
    }
    // Read in pieces, so a stream that never ends stops at the cap without
    // first doubling a buffer past it.
    constexpr size_t kPiece = size_t{1} << 20;
    std::vector<std::vector<uint8_t>> pieces;
    size_t total = 0;
    for (;;) {
        // A new piece starts only when the last one is full, so the cap is tested once per MiB and
        // total can pass it by one piece at most. At exactly 512 MiB another piece is still begun,
        // because only a further read can tell whether the file ends there.
        if (pieces.empty() || pieces.back().size() == kPiece) {
            if (total > kMaxFileBytes) {
                error = tooLarge;
                return false;
            }
            pieces.emplace_back();
            pieces.back().reserve(kPiece);
        }
        auto& piece = pieces.back();
        const size_t used = piece.size();
        // read needs real elements to write into, so the piece is stretched to full size first and
        // then cut back to the bytes that arrived. The reserve above keeps this from reallocating.
        piece.resize(kPiece);
        const ssize_t n = ::read(fd, piece.data() + used, kPiece - used);
        if (n < 0) {
            // The size must be restored before a retry: left at kPiece, the piece would look full
            // and its zero filling would count as file content.
            piece.resize(used);
            if (errno == EINTR) continue;
            error = std::strerror(errno);
            return false;
        }
        piece.resize(used + static_cast<size_t>(n));
        if (n == 0) break;
        total += static_cast<size_t>(n);
    }
    // Catches a stream that ended inside the piece that crossed the cap, before the test at the
    // next piece could run.
    if (total > kMaxFileBytes) {
        error = tooLarge;
        return false;
    }
    // out is touched only from here on, so a failed read leaves the caller's content as it was.
    out.clear();
    out.reserve(total);
    for (auto& piece : pieces)
        out.insert(out.end(), piece.begin(), piece.end());
    return true;
}

// Whether path can be written, found before the run rather than after it; on
// failure error holds the system's reason. A file made for the check is
// removed again.
bool checkWritable(const std::string& path, std::string& error) {
    struct stat st {};
    // Has to be found out before the open below, which creates a missing file and would make every
    // path look as if it had existed.
    const bool existed = ::stat(path.c_str(), &st) == 0;
    if (existed && S_ISDIR(st.st_mode)) {
        error = std::strerror(EISDIR);
        return false;
    }
    // Opened without O_TRUNC, so an existing file keeps its content until the run really has
    // something to write.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = std::strerror(errno);
        return false;
    }
    ::close(fd);
    if (!existed) ::unlink(path.c_str());
    return true;
}

} // namespace

int main(int argc, char** argv) {
    Options options;
    // Exit codes: 0 after help or version, 2 for a mistake on the command line, and 1 for the
    // failures reported further down in main.
    if (int code = parse(argc, argv, options); code >= 0) return code;

    // The whole script is read and checked before anything runs.
    host::InputScript script;
    if (!options.inputPath.empty()) {
        std::vector<uint8_t> text;
        std::string error;
        if (!readFile(options.inputPath, text, error)) {
            std::cerr << "qdm-player: cannot read input script " << shown(options.inputPath) << ": " << error << "\n";
            return 1;
        }
        try {
            script = host::InputScript::parse(
                std::string_view(reinterpret_cast<const char*>(text.data()), text.size()));
        } catch (const host::InputScriptError& e) {
            std::cerr << "qdm-player: input script " << shown(options.inputPath) << " line " << e.line << ": "
                      << e.what() << "\n";
            return 1;
        }
    }

    std::vector<uint8_t> fileData;
    // data is only a view, of the embedded game or of fileData. fileData is therefore declared out
    // here, where it outlives the run, and must not be changed once data points to it.
    std::span<const uint8_t> data = game_assets::qdm();
    if (!options.dataPath.empty()) {
        std::string error;
        if (!readFile(options.dataPath, fileData, error)) {
            std::cerr << "qdm-player: cannot load data file: " << shown(options.dataPath) << ": " << error << "\n";
            return 1;
        }
        data = fileData;
    }

    for (const std::string* out : {&options.screenshot, &options.audioPath}) {
        std::string error;
        if (!out->empty() && !checkWritable(*out, error)) {
            std::cerr << "qdm-player: cannot write " << shown(*out) << ": " << error << "\n";
            return 1;
        }
    }

    // The program's load address is the file it was loaded from.
    host::NativePageOptions pageOptions;
    pageOptions.domain = options.domain;
    {
        // A path that cannot be resolved is no reason to stop: the load address then keeps its
        // default.
        std::error_code ec;
        const std::filesystem::path from = options.dataPath.empty()
                                               ? std::filesystem::read_symlink("/proc/self/exe", ec)
                                               : std::filesystem::absolute(options.dataPath, ec);
        if (!ec) pageOptions.loadAddress = "file://" + from.string();
    }
    auto page = std::make_unique<host::NativePage>(pageOptions);

    std::unique_ptr<host::Host> host;
    // A borrowed pointer to the object that host owns, taken before the move. Null means that the
    // run has a window, and the code below tests it for that.
    host::HeadlessHost* headless = nullptr;
    if (options.headless) {
        auto made = std::make_unique<host::HeadlessHost>();
        made->setPage(std::move(page));
        headless = made.get();
        host = std::move(made);
    } else {
        std::string error;
        host = host::createWindowHost("qdm-player", &error, std::move(page));
        if (!host) {
            std::cerr << "qdm-player: cannot open a window: " << error << "\n"
                      << "qdm-player: use --headless to play without a display\n";
            return 1;
        }
    }

    std::string pngError;
    // A missing splash image is only logged. The run goes on, and the empty result is handed to
    // the preloader as it is.
    auto splash = host::readPngBytes(game_assets::splash(), &pngError);
    if (!splash) host->debug("qdm-player: no splash image: " + pngError);

    // The sound goes to its file as it is mixed, from tick 1 on; a run that
    // fails leaves no sound file behind.
    host::WavFileWriter wav;
    // Also serves as the failure flag: once it holds text, the hook does not try to open the file
    // again, and the run ends with exit code 1.
    std::string wavError;
    // Removes the sound file if the writer is still open when main is left. It holds references,
    // so it must be declared after wav: locals are destroyed in reverse order, and the writer
    // still exists when this destructor asks it.
    struct UnfinishedSound {
        const host::WavFileWriter& wav;
        const std::string& path;
        ~UnfinishedSound() {
            if (wav.isOpen()) std::remove(path.c_str());
        }
    } unfinished{wav, options.audioPath};

    int result = 0;
    {
        // The framework outlives the main object: the application keeps the
        // framework's view of the host until it is destroyed.
        framework::AppFramework app(*host);
        RuntimeMain runtimeMain(data, game_assets::sounds());
        runtimeMain.allowedDomains = options.allowedDomains;
        app.setTickLimit(options.ticks);
        // Without a script or a recording no hook is installed. The tick limit alone does not need
        // one.
        if (headless != nullptr && (!script.empty() || !options.audioPath.empty())) {
            // Script ticks count as --ticks does: from 1, the first tick
            // after the application is ready; tick N's events come before it.
            // The sound file starts with tick 1 too.
            const bool record = !options.audioPath.empty();
            // The hook borrows app, the script and the writer by reference, so ticks may run only
            // while this block is active.
            headless->setBeforeTick([&app, &script, &options, &wav, &wavError, headless, record] {
                if (!app.applicationReady()) return;
                // Zero ticks since ready means that tick 1 is about to run. The other two tests
                // keep a repeated call at that count from opening the file twice or trying again
                // after a failure.
                if (record && app.ticksSinceReady() == 0 && !wav.isOpen() && wavError.empty()) {
                    // Recording begins only once the file is open, since each mixed block is
                    // appended straight to it. If the open fails, the run is stopped at once
                    // instead of playing on without its output.
                    if (wav.open(options.audioPath, host::SoftwareMixer::kRate, 2, &wavError))
                        headless->mixer().startRecording([&wav](std::span<const int16_t> s) { wav.append(s); });
                    else
                        headless->quit();
                }
                // The count holds the ticks already done, so adding 1 names the coming one: at 0,
                // the events of tick 1 are delivered.
                script.deliverUpTo(app.ticksSinceReady() + 1, *headless);
            });
        }
        // Comes after the tick limit and the hook are set, so both are in force from the first
        // tick.
        app.start(runtimeMain, std::make_unique<CPreloader>(std::move(splash)), data.size());
        try {
            result = app.run();
        } catch (const DataError& e) {
            std::cerr << "qdm-player: cannot load data file: " << e.what() << "\n";
            // Returning from a handler still destroys the locals of main, so unfinished removes a
            // partly written sound file.
            return 1;
        } catch (const std::exception& e) {
            std::cerr << "qdm-player: " << e.what() << "\n";
            return 1;
        }

        if (headless != nullptr && !options.audioPath.empty()) {
            // A run that ended before its first tick still gets an empty file.
            if (!wav.isOpen() && wavError.empty())
                wav.open(options.audioPath, host::SoftwareMixer::kRate, 2, &wavError);
            // finish is reached only if no error was noted before, which means the file is open.
            // If finishing fails, the file is removed here and wavError, now filled, leads to the
            // message below.
            if (wavError.empty() && !wav.finish(&wavError)) std::remove(options.audioPath.c_str());
            if (!wavError.empty()) {
                std::cerr << "qdm-player: cannot write " << shown(options.audioPath) << ": " << wavError << "\n";
                return 1;
            }
        }

        // Taken while app still exists, and after the sound: a sound file that could not be
        // written ends the program before any picture is made.
        if (!options.screenshot.empty()) {
            auto shot = host->renderStage();
            std::string error;
            if (!shot || !host::writePng(*shot, options.screenshot, &error)) {
                // If there was no picture to write, error is still empty and the message names the
                // path instead.
                std::cerr << "qdm-player: cannot write " << shown(error.empty() ? options.screenshot : error) << "\n";
                return 1;
            }
        }
    }
    return result;
}
