// The root application's embedded sound assets, in the order of the sound
// records, each decoded on the host's audio the first time a sound asks for
// it. Every application of the run takes its sounds' audio from the root's.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace host {
class AudioClip;
class Host;
} // namespace host

class SoundAssets {
public:
    // Both outlive this; the list may still change before the first sound
    // asks. Without a host nothing is decoded and the debug lines are
    // dropped.
    SoundAssets(const std::vector<std::span<const uint8_t>>& assets, host::Host* host);
    ~SoundAssets();
    SoundAssets(const SoundAssets&) = delete;
    SoundAssets& operator=(const SoundAssets&) = delete;

    // The decoded asset n, decoded once; none, with one debug line, when
    // there is no such asset or it cannot be decoded.
    std::shared_ptr<const host::AudioClip> clipOf(int n);

private:
    struct Asset {
        bool tried = false;
        std::shared_ptr<const host::AudioClip> clip;
    };
    const std::vector<std::span<const uint8_t>>& assets_;
    host::Host* host_;
    std::vector<Asset> decoded_;
};
