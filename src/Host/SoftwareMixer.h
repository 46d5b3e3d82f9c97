// Audio mixed in memory, sample by sample, in integer arithmetic: the same
// calls give the same samples on every run. The headless host advances it
// with its virtual clock and can keep what it mixed; the window host uses it
// when there is no audio device, so sounds still end on time.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <span>
#include <vector>

#include "Host/Audio.h"
#include "Host/Wav.h"

namespace host {

class SoftwareMixer : public Audio {
public:
    // Output: 16-bit stereo at this rate.
    static constexpr int kRate = 44100;
    // Channels playing at once; a play beyond them gets no channel.
    static constexpr size_t kMaxChannels = 256;

    SoftwareMixer();
    ~SoftwareMixer() override;

    std::shared_ptr<const AudioClip> loadWav(std::span<const uint8_t> bytes, std::string* error) override;
    std::unique_ptr<AudioChannel> play(std::shared_ptr<const AudioClip> clip, double startMs, int loops,
                                       double volume, double pan) override;

    // Mixes the next frames of output (adding them to the recording when it
    // is on), then tells the channels that ended in them, in the order they
    // started.
    void advance(int64_t frames);
    // Output frames mixed so far.
    int64_t framesMixed() const { return framesMixed_; }

    // Takes each advance's output, interleaved left and right.
    using RecordSink = std::function<void(std::span<const int16_t> samples)>;
    // Keeps the output from now on, dropping what was kept before.
    void startRecording();
    // Hands the output from now on to sink instead of keeping it, so a
    // long recording can go to a file as it is mixed.
    void startRecording(RecordSink sink);
    bool recording() const { return recording_; }
    // The kept output, interleaved left and right.
    PcmSound recorded() const;

    size_t channelsPlaying() const { return channels_.size(); }

private:
    class Clip;
    class Channel;
    friend class Channel;

    std::map<uint64_t, Channel*> channels_;
    uint64_t nextId_ = 0;
    int64_t framesMixed_ = 0;
    bool recording_ = false;
    RecordSink sink_;
    std::vector<int16_t> recorded_;
    // One advance's output, reused.
    std::vector<int16_t> block_;
};

} // namespace host
