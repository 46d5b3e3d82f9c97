// The program's main object: a 1280 x 720 white application area that
// carries the embedded data file and sound assets, and builds and starts the
// application object when the framework reports the application ready.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "AppFramework.h"
#include "Services/ByteArray.h"

class CRunApp;

class RuntimeMain : public framework::Application {
public:
    static constexpr int kWidth = 1280;
    static constexpr int kHeight = 720;
    static constexpr int kSoundCount = 13;

    // qdm: the application data file; sounds: the sound assets in the order
    // of the data file's sound records (s0000 first). Both are read in place
    // and must outlive the main object.
    RuntimeMain(std::span<const uint8_t> qdm, std::vector<std::span<const uint8_t>> sounds);
    ~RuntimeMain() override;

    void initialize() override;
    // Builds CRunApp over the data, hands it the sounds, loads and starts it.
    // Raises the loader's DataError when the data file is bad.
    void loadInitialState();

    // The application object, once loadInitialState has built it.
    CRunApp* application() const { return application_.get(); }

    std::span<const uint8_t> qdm;
    // The one byte array of qdm that the application parses.
    ByteArray qdmByteArray;
    std::vector<std::span<const uint8_t>> sounds;
    // Domains whose applications may reach the bridge's local channels;
    // empty: this program's own domain only.
    std::vector<std::string> allowedDomains;

private:
    std::unique_ptr<CRunApp> application_;
};
