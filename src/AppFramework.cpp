#include "AppFramework.h"

#include <utility>

namespace framework {

void DownloadMonitor::dispatchProgress(double bytesLoaded, double bytesTotal) {
    for (auto& handler : progress_)
        handler(bytesLoaded, bytesTotal);
}

void DownloadMonitor::dispatchInitComplete() {
    for (auto& handler : initComplete_)
        handler();
}

Application::Application() : background_(std::make_unique<host::Shape>()) {
    addChild(background_.get());
}

Application::~Application() = default;

void Application::setSize(int width, int height) {
    width_ = width;
    height_ = height;
}

void Application::initialize() {
    background_->graphics.clear();
    background_->graphics.fillRect(0, 0, width_, height_, style.backgroundColor);
    setChildIndex(background_.get(), 0);
}

void Application::dispatchApplicationReady() {
    for (auto& handler : ready_)
        handler();
}

// The host as the application sees it: everything passes through but the
// tick handler, which the framework keeps and calls from its own tick.
class AppFramework::ApplicationHost : public host::Host {
public:
    explicit ApplicationHost(host::Host& real) : real_(real) {}
    ~ApplicationHost() override {
        if (listener_) real_.setInputListener(nullptr);
    }

    host::Container& stage() override { return real_.stage(); }
    void setTickRate(int ticksPerSecond) override { real_.setTickRate(ticksPerSecond); }
    int tickRate() const override { return real_.tickRate(); }
    void setTickHandler(std::function<void()> handler) override {
        if (handler) hadHandler_ = true;
        handler_ = std::move(handler);
    }
    int64_t timeMs() const override { return real_.timeMs(); }
    void setInputListener(host::InputListener* listener) override {
        listener_ = listener;
        real_.setInputListener(listener);
    }
    bool hasFocus() const override { return real_.hasFocus(); }
    void showPointer(bool shown) override { real_.showPointer(shown); }
    void setStretchToWindow(bool stretch) override { real_.setStretchToWindow(stretch); }
    void debug(std::string_view utf8Line) override { real_.debug(utf8Line); }
    host::Audio& audio() override { return real_.audio(); }
    host::Page& page() override { return real_.page(); }
    int run() override { return real_.run(); }
    void quit() override { real_.quit(); }
    std::unique_ptr<host::Bitmap> renderStage() override { return real_.renderStage(); }

    // Calls a copy, so the application may replace or clear its handler
    // from inside it.
    void callTickHandler() {
        if (!handler_) return;
        auto handler = handler_;
        handler();
    }
    // The application had a handler and has none now: it has ended.
    bool cleared() const { return hadHandler_ && !handler_; }

private:
    host::Host& real_;
    std::function<void()> handler_;
    host::InputListener* listener_ = nullptr;
    bool hadHandler_ = false;
};

AppFramework::AppFramework(host::Host& host)
    : host_(host), appHost_(std::make_unique<ApplicationHost>(host)) {}

AppFramework::~AppFramework() {
    host_.setTickHandler(nullptr);
}

host::Host& AppFramework::applicationHost() {
    return *appHost_;
}

void AppFramework::start(Application& app, std::unique_ptr<LoadingScreen> screen, size_t programBytes) {
    app_ = &app;
    screen_ = std::move(screen);
    programBytes_ = programBytes;
    app.host_ = appHost_.get();
    host_.stage().addChild(&app);
    app.initialize();
    if (screen_) {
        screen_->stageWidth = host::kStageWidth;
        screen_->stageHeight = host::kStageHeight;
        screen_->setPreloader(&monitor_);
        screen_->setCompleteListener([this] { screenCompleted_ = true; });
        host_.stage().addChild(screen_.get());
        screen_->initialize(host::kStageWidth, host::kStageHeight);
    }
    host_.setTickRate(kLoadingTickRate);
    host_.setTickHandler([this] { tick(); });
}

void AppFramework::tick() {
    if (error_ || ended_) return;
    try {
        if (!ready_) {
            loadingTick();
            return;
        }
        ++ticksSinceReady_;
        appHost_->callTickHandler();
        // The application has drawn its first frame: the main area shows.
        if (ticksSinceReady_ == 1) app_->visible = true;
        if (appHost_->cleared()) {
            ended_ = true;
            host_.quit();
        } else if (tickLimit_ > 0 && ticksSinceReady_ >= tickLimit_) {
            host_.quit();
        }
    } catch (...) {
        fail(std::current_exception());
    }
}

// One progress report per tick, then the initialisation-complete event; the
// application becomes ready once the screen has answered it.
void AppFramework::loadingTick() {
    if (!screen_) {
        finishLoading();
        return;
    }
    if (!initCompleteSent_ && downloading_) {
        if (reportPending_) {
            reportPending_ = false;
            monitor_.dispatchProgress(reportLoaded_, reportTotal_);
            return;
        }
        if (!downloadFinished_) return;
        initCompleteSent_ = true;
        monitor_.dispatchInitComplete();
    }
    if (!initCompleteSent_) {
        int steps = programBytes_ == 0 ? 1 : kProgressSteps;
        if (progressStep_ < steps) {
            ++progressStep_;
            // Exact integer shares, so the last report is the whole size.
            double loaded = static_cast<double>(static_cast<unsigned long long>(programBytes_) *
                                                progressStep_ / static_cast<unsigned long long>(steps));
            monitor_.dispatchProgress(loaded, static_cast<double>(programBytes_));
            return;
        }
        initCompleteSent_ = true;
        monitor_.dispatchInitComplete();
    }
    // The screen is destroyed only here, never inside its own handler.
    if (screenCompleted_) finishLoading();
}

void AppFramework::reportDownload(double bytesLoaded, double bytesTotal) {
    reportPending_ = true;
    reportLoaded_ = bytesLoaded;
    reportTotal_ = bytesTotal;
}

void AppFramework::finishLoading() {
    if (screen_) {
        monitor_.clear();
        screen_->removeFromParent();
        screen_.reset();
    }
    ready_ = true;
    // Until the application's first tick has drawn its frame, the bare main
    // area would show for one presented frame between the loading screen and
    // the game; the display stays as dark as the loading screen instead.
    app_->visible = false;
    app_->dispatchApplicationReady();
}

void AppFramework::fail(std::exception_ptr error) {
    error_ = std::move(error);
    host_.quit();
}

int AppFramework::run() {
    int result = host_.run();
    if (error_) std::rethrow_exception(error_);
    return result;
}

} // namespace framework
