// PCM WAV in memory: reading 8- or 16-bit mono or stereo files, and writing
// 16-bit ones.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace host {

struct PcmSound {
    int sampleRate = 0;
    int channels = 0;
    // Interleaved 16-bit samples, channels per frame.
    std::vector<int16_t> samples;
    size_t frames() const { return channels == 0 ? 0 : samples.size() / static_cast<size_t>(channels); }
};

// nullopt and a reason in error for anything else than a well-formed PCM
// WAV of 1 or 2 channels, 8 or 16 bits, 1 to 192000 frames a second.
std::optional<PcmSound> readWav(std::span<const uint8_t> bytes, std::string* error);

// A 16-bit PCM WAV file of the sound.
std::vector<uint8_t> writeWav(const PcmSound& sound);

} // namespace host
