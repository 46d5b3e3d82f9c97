/*
 * Turns WAV bytes into clips held by the page and plays them as numbered channels. The page knows
 * a sound only by its key, so channels_ maps each playing key back to its Channel, which enters
 * itself when built and leaves on stop() or complete(). An end reported by the page is only noted
 * in ended_; deliverEnded() later looks the key up and completes the channel. The Channel objects
 * belong to the caller, and the map merely points at them.
 */
#include "Host/BrowserAudio.h"

#include <algorithm>
#include <functional>

#include "Host/BrowserJs.h"
#include "Host/Wav.h"

namespace host {

// Owns one page clip: the key is freed when the last shared pointer goes, and each Channel holds
// such a pointer for as long as it exists.
class BrowserAudio::Clip : public AudioClip {
public:
    Clip(int key, double lengthMs) : key_(key), lengthMs_(lengthMs) {}
    ~Clip() override { qdm_js_audio_clip_free(key_); }
    double lengthMs() const override { return lengthMs_; }
    int key() const { return key_; }

private:
    int key_;
    double lengthMs_;
};

class BrowserAudio::Channel : public AudioChannel {
public:
    Channel(BrowserAudio& audio, int key, std::shared_ptr<const Clip> clip, double volume, double pan)
        : audio_(audio), key_(key), clip_(std::move(clip)), volume_(volume), pan_(pan) {
        // Each playing channel uses this reference again when it stops, so it must be stopped or
        // destroyed before the BrowserAudio.
        audio_.channels_[key_] = this;
    }
    ~Channel() override { stop(); }

    double positionMs() const override { return playing_ ? qdm_js_audio_position(key_) * 1000 : 0; }
    void setVolume(double volume) override {
        volume_ = std::clamp(volume, 0.0, 1.0);
        if (playing_) qdm_js_audio_set(key_, volume_, pan_);
    }
    void setPan(double pan) override {
        pan_ = std::clamp(pan, -1.0, 1.0);
        if (playing_) qdm_js_audio_set(key_, volume_, pan_);
    }
    void stop() override {
        // Makes a second stop harmless, including the destructor's after stop() or complete(): the
        // key is released once.
        if (!playing_) return;
        playing_ = false;
        qdm_js_audio_stop(key_);
        audio_.channels_.erase(key_);
    }
    void setCompleteHandler(std::function<void()> handler) override { handler_ = std::move(handler); }

    // The last loop has played: the channel is done, then its handler runs
    // (it may destroy the channel).
    void complete() {
        playing_ = false;
        audio_.channels_.erase(key_);
        // The handler is moved to a local first, because it may destroy this channel and its
        // handler_ with it. Nothing after the call may touch a member.
        if (auto handler = std::move(handler_)) handler();
    }

private:
    BrowserAudio& audio_;
    int key_;
    std::shared_ptr<const Clip> clip_;
    double volume_, pan_;
    bool playing_ = true;
    std::function<void()> handler_;
};

BrowserAudio::BrowserAudio() = default;
BrowserAudio::~BrowserAudio() = default;

std::shared_ptr<const AudioClip> BrowserAudio::loadWav(std::span<const uint8_t> bytes, std::string* error) {
    auto pcm = readWav(bytes, error);
    if (!pcm) return nullptr;
    const int key = qdm_js_audio_clip(pcm->samples.data(), static_cast<int>(pcm->frames()), pcm->channels,
                                      pcm->sampleRate);
    if (key == 0) {
        if (error) *error = "the page cannot make a sound buffer";
        return nullptr;
    }
    // 22050 frames at 44100 a second give 22050 * 1000 / 44100 = 500 ms.
    return std::make_shared<Clip>(key, static_cast<double>(pcm->frames()) * 1000 / pcm->sampleRate);
}

std::unique_ptr<AudioChannel> BrowserAudio::play(std::shared_ptr<const AudioClip> clip, double startMs, int loops,
                                                 double volume, double pan) {
    auto ours = std::dynamic_pointer_cast<const Clip>(clip);
    // Written as a negated range so that a NaN start is refused too. A start equal to the length
    // is outside the clip.
    if (!ours || !(startMs >= 0 && startMs < ours->lengthMs()) || channels_.size() >= kMaxChannels) return nullptr;
    volume = std::clamp(volume, 0.0, 1.0);
    pan = std::clamp(pan, -1.0, 1.0);
    // The page counts in seconds, so 1500 ms goes over as 1.5; a loop count of 0 or less plays
    // once.
    const int key = qdm_js_audio_play(ours->key(), startMs / 1000, std::max(loops, 1), volume, pan);
    if (key == 0) return nullptr;
    return std::make_unique<Channel>(*this, key, std::move(ours), volume, pan);
}

void BrowserAudio::ended(int channel) {
    ended_.push_back(channel);
}

void BrowserAudio::deliverEnded() {
    if (ended_.empty()) return;
    // Keys grow with each play, so their order is the order of starts.
    std::vector<int> ended;
    // Ends reported while handlers run gather in the emptied ended_ and wait for the next call.
    ended.swap(ended_);
    std::sort(ended.begin(), ended.end());
    for (int key : ended) {
        // Looked up afresh: an earlier handler may have destroyed it.
        auto it = channels_.find(key);
        if (it != channels_.end()) it->second->complete();
    }
}

} // namespace host
