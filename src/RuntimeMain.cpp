/*
 * Construction only prepares the white area and registers a ready listener; the application object
 * comes later, when that listener calls loadInitialState. That call gathers the host's parameters,
 * builds the application over the member byte array, hands it domains and sounds, then loads and
 * starts it.
 */
#include "RuntimeMain.h"

#include "Application/CRunApp.h"
#include "Services/Utf.h"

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

// Defined here because the header only forward-declares CRunApp, and the unique_ptr needs the
// complete type to delete it.
RuntimeMain::~RuntimeMain() = default;

void RuntimeMain::initialize() {
    setSize(kWidth, kHeight);
    framework::Application::initialize();
}

void RuntimeMain::loadInitialState() {
    // A repeated call keeps the application already built.
    if (application_) return;
    // The page's start parameters and the load address; a native program
    // has no page and no parameters.
    std::vector<std::pair<std::u16string, std::u16string>> hostVars;
    std::u16string loaderUrl;
    // Without a host, the parameters and the load address stay empty.
    if (host::Host* h = hostDisplay()) {
        for (const auto& [name, value] : h->page().startParameters())
            hostVars.emplace_back(utf::fromUtf8(name), utf::fromUtf8(value));
        loaderUrl = utf::fromUtf8(h->page().loadAddress());
    }
    application_ = std::make_unique<CRunApp>(&qdmByteArray, hostDisplay(), std::move(hostVars), loaderUrl);
    for (const std::string& domain : allowedDomains)
        application_->allowedDomains.push_back(utf::fromUtf8(domain));
    application_->setSounds(sounds);
    application_->load();
    application_->startApplication();
}
