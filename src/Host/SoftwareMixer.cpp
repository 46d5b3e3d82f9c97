/*
 * Mixes the playing sounds into 16-bit stereo, one frame at a time, as advance is called. play
 * makes a Channel that enters itself in channels_ under a growing id; advance sums a frame from
 * each and notes the ids of those that end. Handlers run after the whole block is mixed, so they
 * may start, stop or destroy channels without upsetting the loop. The map does not own the
 * channels: the holder of the pointer from play does, and stopping or destroying a channel takes
 * it out. Nothing here locks, so calls must not overlap.
 */
#include "Host/SoftwareMixer.h"

#include <algorithm>
#include <cmath>

namespace host {

namespace {

// Gains are fixed-point with 16 fraction bits.
constexpr int kGainBits = 16;
constexpr int64_t kUnity = int64_t{1} << kGainBits;

double unit(double v, double lo, double hi) {
    if (!(v >= lo)) return lo; // NaN as well
    return v > hi ? hi : v;
}

// Left and right gains of a volume and a pan: the far side fades as the pan
// moves away from it, the near side stays.
void gains(double volume, double pan, int64_t& left, int64_t& right) {
    const double v = unit(volume, 0, 1);
    const double p = unit(pan, -1, 1);
    // At volume 1, pan 0.5 gives left 32768 and right 65536.
    left = std::llround(v * (p > 0 ? 1 - p : 1) * static_cast<double>(kUnity));
    right = std::llround(v * (p < 0 ? 1 + p : 1) * static_cast<double>(kUnity));
}

// Loud sounds clip instead of wrapping: two samples of 30000 add up to 60000 and come out as
// 32767.
int16_t saturate(int64_t v) {
    return static_cast<int16_t>(std::clamp<int64_t>(v, INT16_MIN, INT16_MAX));
}

} // namespace

class SoftwareMixer::Clip : public AudioClip {
public:
    explicit Clip(PcmSound pcm) : pcm(std::move(pcm)) {}
    double lengthMs() const override {
        return static_cast<double>(pcm.frames()) * 1000.0 / pcm.sampleRate;
    }
    PcmSound pcm;
};

class SoftwareMixer::Channel : public AudioChannel {
public:
    // startFrame must lie below the clip's frame count, or the unsigned subtraction below wraps;
    // play checks this. loops counts passes and is at least 1.
    Channel(SoftwareMixer& mixer, uint64_t id, std::shared_ptr<const Clip> clip, size_t startFrame, int loops,
            double volume, double pan)
        : mixer_(mixer), id_(id), clip_(std::move(clip)), startFrame_(startFrame), loopsLeft_(loops) {
        const PcmSound& pcm = clip_->pcm;
        // Output frames of one pass from the start frame to the end, rounded up.
        const int64_t source = static_cast<int64_t>(pcm.frames() - startFrame_);
        // For example, 100 frames at 48000 Hz last 91.875 output frames, so 92.
        loopFrames_ = (source * kRate + pcm.sampleRate - 1) / pcm.sampleRate;
        gains(volume, pan, left_, right_);
        volume_ = volume;
        pan_ = pan;
        mixer_.channels_.emplace(id_, this);
    }
    ~Channel() override { stop(); }

    // Counts mixed frames, not real time, so the position moves when advance runs. inLoop_ is in
    // output frames and is scaled back to the clip's rate.
    double positionMs() const override {
        const PcmSound& pcm = clip_->pcm;
        const double frames = static_cast<double>(startFrame_) +
                              static_cast<double>(inLoop_) * pcm.sampleRate / static_cast<double>(kRate);
        return frames * 1000.0 / pcm.sampleRate;
    }
    void setVolume(double volume) override {
        volume_ = volume;
        gains(volume_, pan_, left_, right_);
    }
    void setPan(double pan) override {
        pan_ = pan;
        gains(volume_, pan_, left_, right_);
    }
    void stop() override {
        // Once stopped, mixer_ is not touched again, so a channel may be stopped or destroyed
        // after the mixer has gone.
        if (!live_) return;
        live_ = false;
        mixer_.channels_.erase(id_);
    }
    void setCompleteHandler(std::function<void()> handler) override { handler_ = std::move(handler); }

    // Adds one output frame; false once the last loop has played.
    bool mixFrame(int64_t& left, int64_t& right) {
        // Tested before mixing, so the end shows in the call after the last frame, which adds
        // nothing to the sums.
        if (inLoop_ >= loopFrames_) {
            // loopsLeft_ includes the current pass: with 2, the first end leaves 1 and starts
            // over, and the second leaves 0 and ends.
            if (--loopsLeft_ <= 0 || loopFrames_ == 0) {
                ended_ = true;
                return false;
            }
            inLoop_ = 0;
        }
        const PcmSound& pcm = clip_->pcm;
        // The source position is kept as an exact fraction of kRate, so no error builds up. At
        // 22050 Hz, output frame 3 gives 66150: source frame 1 and a remainder of 22050, halfway
        // to frame 2.
        const int64_t at = inLoop_ * pcm.sampleRate;
        const size_t index = startFrame_ + static_cast<size_t>(at / kRate);
        const int64_t frac = at % kRate;
        // The last frame has no successor and blends with itself, not with the start of the next
        // pass.
        const size_t next = index + 1 < pcm.frames() ? index + 1 : index;
        const size_t n = static_cast<size_t>(pcm.channels);
        auto sample = [&](size_t side) {
            const int64_t a = pcm.samples[index * n + side];
            const int64_t b = pcm.samples[next * n + side];
            return a + (b - a) * frac / kRate;
        };
        const int64_t l = sample(0);
        const int64_t r = n == 2 ? sample(1) : l;
        // The 16 fraction bits stay in the sum and are shifted out once, in advance.
        left += l * left_;
        right += r * right_;
        ++inLoop_;
        return true;
    }

    bool ended() const { return ended_; }
    // The handler, taken out: it is called once.
    std::function<void()> finish() {
        stop();
        return std::move(handler_);
    }

private:
    SoftwareMixer& mixer_;
    uint64_t id_;
    std::shared_ptr<const Clip> clip_;
    size_t startFrame_;
    int loopsLeft_;
    int64_t loopFrames_ = 0;
    int64_t inLoop_ = 0;
    double volume_ = 1;
    double pan_ = 0;
    int64_t left_ = kUnity;
    int64_t right_ = kUnity;
    bool live_ = true;
    // Set while the channel is still in the map, so advance skips it for the rest of the block.
    bool ended_ = false;
    std::function<void()> handler_;
};

SoftwareMixer::SoftwareMixer() = default;

// stop erases the channel's own entry, so the loop takes the first one afresh each time.
SoftwareMixer::~SoftwareMixer() {
    // Channels that outlive the mixer must not reach back into it.
    while (!channels_.empty())
        channels_.begin()->second->stop();
}

std::shared_ptr<const AudioClip> SoftwareMixer::loadWav(std::span<const uint8_t> bytes, std::string* error) {
    auto pcm = readWav(bytes, error);
    if (!pcm) return nullptr;
    if (pcm->frames() == 0) {
        if (error) *error = "no samples";
        return nullptr;
    }
    return std::make_shared<Clip>(std::move(*pcm));
}

std::unique_ptr<AudioChannel> SoftwareMixer::play(std::shared_ptr<const AudioClip> clip, double startMs, int loops,
                                                  double volume, double pan) {
    auto pcmClip = std::dynamic_pointer_cast<const Clip>(clip);
    if (!pcmClip || channels_.size() >= kMaxChannels || !(startMs >= 0)) return nullptr;
    const double startFrame = std::floor(startMs * pcmClip->pcm.sampleRate / 1000.0);
    // Compared as a double, before the cast, because converting a value too large for size_t is
    // undefined. NaN fails the test as well.
    if (!(startFrame < static_cast<double>(pcmClip->pcm.frames()))) return nullptr;
    return std::make_unique<Channel>(*this, nextId_++, std::move(pcmClip), static_cast<size_t>(startFrame),
                                     std::max(loops, 1), volume, pan);
}

void SoftwareMixer::advance(int64_t frames) {
    if (frames <= 0) return;
    std::vector<uint64_t> ended;
    block_.clear();
    for (int64_t f = 0; f < frames; ++f) {
        // No handler runs inside this loop, so an empty map stays empty and the remaining frames
        // would be unrecorded silence. framesMixed_ still counts them.
        if (channels_.empty() && !recording_) break;
        int64_t left = 0, right = 0;
        for (auto& [id, channel] : channels_) {
            if (!channel->ended() && !channel->mixFrame(left, right)) ended.push_back(id);
        }
        if (recording_) {
            block_.push_back(saturate(left >> kGainBits));
            block_.push_back(saturate(right >> kGainBits));
        }
    }
    // Counted before the handlers run, so one that reads framesMixed sees this block included.
    framesMixed_ += frames;
    // Appending grows the kept output geometrically, so every tick costs the
    // same however long the recording is.
    if (sink_)
        sink_(block_);
    else if (recording_)
        recorded_.insert(recorded_.end(), block_.begin(), block_.end());
    // The ids were noted in the order the sounds ended; since ids grow with each play, sorting
    // puts them in starting order.
    std::sort(ended.begin(), ended.end());
    for (uint64_t id : ended) {
        // An earlier handler may have stopped or destroyed this channel.
        auto it = channels_.find(id);
        if (it == channels_.end()) continue;
        if (auto handler = it->second->finish()) handler();
    }
}

void SoftwareMixer::startRecording() {
    recording_ = true;
    sink_ = nullptr;
    recorded_.clear();
}

void SoftwareMixer::startRecording(RecordSink sink) {
    // Comes first because it clears sink_.
    startRecording();
    sink_ = std::move(sink);
}

PcmSound SoftwareMixer::recorded() const {
    PcmSound out;
    out.sampleRate = kRate;
    out.channels = 2;
    out.samples = recorded_;
    return out;
}

} // namespace host
