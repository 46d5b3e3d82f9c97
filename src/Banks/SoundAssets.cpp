/*
 * Turns raw sound data into clips through the host's audio on demand, keeping a slot for each
 * number asked for so that a clip is loaded once and then shared. clipOf does all the work, and
 * the slot remembers a failure as well as a success.
 */
#include "Banks/SoundAssets.h"

#include <string>

#include "Host/Audio.h"
#include "Host/Host.h"

SoundAssets::SoundAssets(const std::vector<std::span<const uint8_t>>& assets, host::Host* host)
    : assets_(assets), host_(host) {}

SoundAssets::~SoundAssets() = default;

std::shared_ptr<const host::AudioClip> SoundAssets::clipOf(int n) {
    if (n < 0) return nullptr;
    if (static_cast<size_t>(n) >= decoded_.size()) decoded_.resize(static_cast<size_t>(n) + 1);
    Asset& asset = decoded_[static_cast<size_t>(n)];
    if (asset.tried) return asset.clip;
    // Marked before the outcome is known, so a failed asset answers null on later calls without a
    // second debug line.
    asset.tried = true;
    if (static_cast<size_t>(n) >= assets_.size()) {
        if (host_ != nullptr)
            host_->debug("sound record " + std::to_string(n) + " has no sound asset (there are " +
                         std::to_string(assets_.size()) + "); skipped");
        return nullptr;
    }
    // Without a host there is nothing to play on.
    if (host_ == nullptr) return nullptr;
    std::string why;
    asset.clip = host_->audio().loadWav(assets_[static_cast<size_t>(n)], &why);
    if (!asset.clip)
        host_->debug("sound asset " + std::to_string(n) + " cannot be played (" + why + "); skipped");
    return asset.clip;
}
