// PCM WAV in memory: reading 8- or 16-bit mono or stereo files, and writing
// 16-bit ones.
#pragma once

#include <cstdint>
#include <cstdio>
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

// The most data bytes a WAV file's 32-bit sizes hold (the RIFF size counts
// 36 more bytes of header besides them): 4 GiB less 37 bytes.
constexpr uint64_t kMaxWavDataBytes = 0xFFFFFFFFull - 36;

// A 16-bit PCM WAV file of the sound; std::length_error for a sound longer
// than the format holds.
std::vector<uint8_t> writeWav(const PcmSound& sound);

// Writes a 16-bit PCM WAV file as its samples come, so a recording of any
// length costs the same per sample and keeps nothing in memory; finish
// fills in the sizes.
class WavFileWriter {
public:
    // maxDataBytes below the format's limit makes a shorter file the
    // longest one written.
    explicit WavFileWriter(uint64_t maxDataBytes = kMaxWavDataBytes) : maxDataBytes_(maxDataBytes) {}
    // Closes an unfinished file as it stands.
    ~WavFileWriter();
    WavFileWriter(const WavFileWriter&) = delete;
    WavFileWriter& operator=(const WavFileWriter&) = delete;

    // Creates (or empties) path; false with the system's reason.
    bool open(const std::string& path, int sampleRate, int channels, std::string* error);
    bool isOpen() const { return file_ != nullptr; }
    // Appends interleaved samples. Samples that would take the data past
    // the limit are not written, and finish fails then.
    void append(std::span<const int16_t> samples);
    uint64_t dataBytes() const { return dataBytes_; }
    // Fills in the sizes and closes; false with the reason when a write
    // failed or the sound is longer than the format holds.
    bool finish(std::string* error);

private:
    uint64_t maxDataBytes_;
    std::FILE* file_ = nullptr;
    int sampleRate_ = 0;
    int channels_ = 0;
    uint64_t dataBytes_ = 0;
    bool tooLong_ = false;
    int writeErrno_ = 0;
    std::vector<uint8_t> scratch_;
};

} // namespace host
