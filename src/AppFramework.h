// The application framework around the runtime: it puts the program's main
// object on the host display, shows a loading screen while the program's
// data "downloads", feeds it the progress, removes it once it answers the
// completion event, and then tells the main object that the application is
// ready. From then on the application drives itself through the host's tick.
#pragma once

#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Host/Host.h"

namespace framework {

// The download monitor a loading screen listens to.
class DownloadMonitor {
public:
    using ProgressHandler = std::function<void(double bytesLoaded, double bytesTotal)>;

    void addProgressListener(ProgressHandler handler) { progress_.push_back(std::move(handler)); }
    void addInitCompleteListener(std::function<void()> handler) {
        initComplete_.push_back(std::move(handler));
    }

    void dispatchProgress(double bytesLoaded, double bytesTotal);
    void dispatchInitComplete();
    // Drops every listener (their screen is going away).
    void clear() {
        progress_.clear();
        initComplete_.clear();
    }

private:
    std::vector<ProgressHandler> progress_;
    std::vector<std::function<void()>> initComplete_;
};

// What the framework asks of a loading screen.
class LoadingScreen : public host::Container {
public:
    // Receives the monitor whose progress and initialisation-complete events
    // the screen shows.
    virtual void setPreloader(DownloadMonitor* monitor) = 0;
    // Called once the host display exists, with its size.
    virtual void initialize(int displayWidth, int displayHeight) = 0;

    // Stored for the framework; a screen need not draw anything from them.
    uint32_t backgroundColor = 0xFFFFFF;
    double backgroundAlpha = 1.0;
    std::string backgroundImage;
    std::string backgroundSize;
    int stageWidth = 0;
    int stageHeight = 0;

    // The framework's handler of the completion event.
    void setCompleteListener(std::function<void()> handler) { complete_ = std::move(handler); }

protected:
    void dispatchComplete() {
        if (complete_) complete_();
    }

private:
    std::function<void()> complete_;
};

// Style of an application object.
struct ApplicationStyle {
    uint32_t backgroundColor = 0xFFFFFF;
    uint32_t backgroundGradientColors[2] = {0xFFFFFF, 0xFFFFFF};
    int paddingLeft = 0, paddingTop = 0, paddingRight = 0, paddingBottom = 0;
    std::string styleName;
};

// The framework's application object: a display container that the
// framework sizes, lays out and tells when the application is ready.
class Application : public host::Container {
public:
    Application();
    ~Application() override;

    // The framework's own initialisation: lays the object out (its
    // background fills its size).
    virtual void initialize();

    void setSize(int width, int height);
    int width() const { return width_; }
    int height() const { return height_; }
    ApplicationStyle style;

    // The host display the framework runs the application on (set before
    // initialize).
    host::Host* hostDisplay() const { return host_; }

    void addApplicationReadyListener(std::function<void()> handler) { ready_.push_back(std::move(handler)); }

private:
    friend class AppFramework;
    void dispatchApplicationReady();

    int width_ = 0, height_ = 0;
    host::Host* host_ = nullptr;
    std::unique_ptr<host::Shape> background_;
    std::vector<std::function<void()>> ready_;
};

// Runs one application on a host. The host's tick belongs to the framework:
// the application's own tick handler (set through applicationHost()) is
// called from it once the application is ready, which lets the framework
// count the application's ticks and catch what its handlers raise.
class AppFramework {
public:
    // Number of progress reports, one per tick, for a program that has no
    // real download.
    static constexpr int kProgressSteps = 16;
    static constexpr int kLoadingTickRate = 60;

    explicit AppFramework(host::Host& host);
    ~AppFramework();
    AppFramework(const AppFramework&) = delete;
    AppFramework& operator=(const AppFramework&) = delete;

    // The host as the application sees it.
    host::Host& applicationHost();

    // Stops the host after this many ticks of the ready application
    // (0 = no limit).
    void setTickLimit(int64_t ticks) { tickLimit_ = ticks; }

    // Puts the application (and the loading screen, when there is one) on
    // the host display and prepares the loading phase; programBytes is the
    // size reported as the download.
    void start(Application& app, std::unique_ptr<LoadingScreen> screen, size_t programBytes);

    // A program whose bytes really download (a web page): called before
    // start, it makes the loading screen show the reports of
    // reportDownload, at most one a tick and the latest first, instead of
    // the size in steps; initialisation completes once finishDownload has
    // been called and its last report shown.
    void expectDownload() { downloading_ = true; }
    void reportDownload(double bytesLoaded, double bytesTotal);
    void finishDownload() { downloadFinished_ = true; }

    // What a handler of the application raised, once the host was stopped
    // for it; for hosts whose run() returns before the ticks end.
    std::exception_ptr error() const { return error_; }

    // One framework tick (the host's tick handler calls it).
    void tick();

    // host.run(), then rethrows what a handler of the application raised
    // (the host was stopped at that point).
    int run();

    bool applicationReady() const { return ready_; }
    int64_t ticksSinceReady() const { return ticksSinceReady_; }
    // The loading screen while it is shown.
    LoadingScreen* loadingScreen() const { return screen_.get(); }
    // True once the application cleared the tick handler it had set (it has
    // ended); the framework stops the host then.
    bool applicationEnded() const { return ended_; }

private:
    class ApplicationHost;
    void loadingTick();
    void finishLoading();
    void fail(std::exception_ptr error);

    host::Host& host_;
    std::unique_ptr<ApplicationHost> appHost_;
    Application* app_ = nullptr;
    std::unique_ptr<LoadingScreen> screen_;
    DownloadMonitor monitor_;
    size_t programBytes_ = 0;
    int progressStep_ = 0;
    bool downloading_ = false;
    bool downloadFinished_ = false;
    bool reportPending_ = false;
    double reportLoaded_ = 0, reportTotal_ = 0;
    bool initCompleteSent_ = false;
    bool screenCompleted_ = false;
    bool ready_ = false;
    bool ended_ = false;
    int64_t tickLimit_ = 0;
    // 64 bits: a run without a limit outlasts 2^31 ticks.
    int64_t ticksSinceReady_ = 0;
    std::exception_ptr error_;
};

} // namespace framework
