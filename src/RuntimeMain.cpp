#include "RuntimeMain.h"

#include "Application/CRunApp.h"

RuntimeMain::RuntimeMain(std::span<const uint8_t> qdm, std::vector<std::span<const uint8_t>> sounds)
    : qdm(qdm), qdmByteArray{qdm}, sounds(std::move(sounds)) {
    style.backgroundColor = 0xFFFFFF;
    style.backgroundGradientColors[0] = 0xFFFFFF;
    style.backgroundGradientColors[1] = 0xFFFFFF;
    style.paddingLeft = style.paddingTop = style.paddingRight = style.paddingBottom = 0;
    style.styleName = "plain";
    setSize(kWidth, kHeight);
    addApplicationReadyListener([this] { loadInitialState(); });
}

RuntimeMain::~RuntimeMain() = default;

void RuntimeMain::initialize() {
    setSize(kWidth, kHeight);
    framework::Application::initialize();
}

void RuntimeMain::loadInitialState() {
    if (application_) return;
    // A native program has no hosting page: no start parameters and no page
    // address in its load record.
    std::vector<std::pair<std::u16string, std::u16string>> hostVars;
    std::u16string loaderUrl;
    application_ = std::make_unique<CRunApp>(&qdmByteArray, hostDisplay(), std::move(hostVars), loaderUrl);
    application_->setSounds(sounds);
    application_->load();
    application_->startApplication();
}
