/*
 * Plays WAV clips through SDL_mixer, one mixer channel to a sound. openSdlAudio starts the device;
 * loadWav converts a clip to the device's format once, and play points a chunk into that data and
 * claims a free channel index. When a sound ends, the mixer's callback just queues a notice;
 * deliver later matches it to its channel and runs the handler on the thread that called deliver.
 * The Device record is shared by the device and its channels, so a channel that outlives the
 * device knows to leave the mixer alone.
 */
#include "Host/SdlAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <atomic>
#include <cmath>
#include <cstring>
#include <mutex>
#include <utility>
#include <vector>

#include "Host/Wav.h"

namespace host {

namespace {

constexpr int kChannels = 256;

// The mixer's finished callback has no user pointer: it reaches the one
// open device through these. A notice carries the channel's generation at
// the time, so a notice for a channel since stopped and reused is dropped.
std::mutex gNoticeMutex;
std::vector<std::pair<int, unsigned>> gNotices;
// Raised by play and again by stop. A sound started at generation 5 and then stopped leaves 6, so
// the notice of its halt carries 6, which matches neither it nor its successor at 7.
std::atomic<unsigned> gGeneration[kChannels];

// Queues and does no more, because SDL_mixer forbids calling its functions from this callback.
void onChannelFinished(int channel) {
    if (channel < 0 || channel >= kChannels) return;
    std::lock_guard<std::mutex> lock(gNoticeMutex);
    gNotices.emplace_back(channel, gGeneration[channel].load());
}

// NaN fails the first test and gives lo, so a NaN volume is silent and a NaN pan is fully left.
double unit(double v, double lo, double hi) {
    if (!(v >= lo)) return lo;
    return v > hi ? hi : v;
}

class Clip : public AudioClip {
public:
    double lengthMs() const override { return lengthMs_; }

    double lengthMs_ = 0;
    // Samples in the device's format; chunks point into them.
    mutable std::vector<Uint8> data;
    // One sample for each output channel, 4 bytes in 16-bit stereo. Start offsets are multiples of
    // it, or the channels would swap or tear.
    int frameBytes = 1;
    int rate = 1;
};

struct Device;

class Channel : public AudioChannel {
public:
    // Reads the index's generation as it stands, so play must raise it first. The channel takes
    // over the chunk and holds the clip, which keeps the samples under the chunk alive.
    Channel(std::shared_ptr<Device> device, int index, Mix_Chunk* chunk, std::shared_ptr<const Clip> clip,
            double startMs)
        : device_(std::move(device)), index_(index), generation_(gGeneration[index].load()), chunk_(chunk),
          clip_(std::move(clip)), startMs_(startMs), startTicks_(SDL_GetTicks64()) {}
    ~Channel() override;

    // Told by the clock since the start, not by the device. Passes repeat from startMs_: a 1000 ms
    // clip started at 400 loops over 600 ms, so after 700 ms it is at 500.
    double positionMs() const override {
        const double loop = clip_->lengthMs() - startMs_;
        const double played = static_cast<double>(SDL_GetTicks64() - startTicks_);
        return loop > 0 ? startMs_ + std::fmod(played, loop) : startMs_;
    }
    void setVolume(double volume) override {
        volume_ = volume;
        apply();
    }
    void setPan(double pan) override {
        pan_ = pan;
        apply();
    }
    void stop() override;
    void setCompleteHandler(std::function<void()> handler) override { handler_ = std::move(handler); }

    void apply() {
        // After release the index may belong to another sound. The setters still store their
        // values.
        if (chunk_ == nullptr) return;
        const double v = unit(volume_, 0, 1);
        const double p = unit(pan_, -1, 1);
        Mix_Volume(index_, static_cast<int>(std::lround(v * MIX_MAX_VOLUME)));
        // The side away from the pan fades and the other stays full: pan 0.5 gives left 128 and
        // right 255.
        Mix_SetPanning(index_, static_cast<Uint8>(std::lround(255 * (p > 0 ? 1 - p : 1))),
                       static_cast<Uint8>(std::lround(255 * (p < 0 ? 1 + p : 1))));
    }
    unsigned generation() const { return generation_; }
    // The device has played the last loop.
    std::function<void()> finish();

    double volume_ = 1;
    double pan_ = 0;

private:
    void release();

    std::shared_ptr<Device> device_;
    int index_;
    unsigned generation_;
    Mix_Chunk* chunk_;
    std::shared_ptr<const Clip> clip_;
    double startMs_;
    Uint64 startTicks_;
    std::function<void()> handler_;
};

// What the channels share with the device; open is cleared when it closes.
struct Device {
    bool open = true;
    // Not owned; null marks a free index. A sound that has ended keeps its slot until deliver or
    // stop clears it, so play cannot reuse the index before then.
    Channel* owners[kChannels] = {};
};

void Channel::release() {
    // A null chunk_ marks a channel already released, which makes repeated calls harmless.
    if (chunk_ == nullptr) return;
    if (device_->open) {
        if (device_->owners[index_] == this) device_->owners[index_] = nullptr;
        // Frees the chunk's header; the samples belong to the clip.
        Mix_FreeChunk(chunk_);
    }
    chunk_ = nullptr;
}

void Channel::stop() {
    if (chunk_ == nullptr) return;
    if (device_->open) {
        // Must come before the halt, which raises a notice itself. That notice then fails the
        // match in deliver, so a stopped sound does not run its handler.
        ++gGeneration[index_];
        Mix_HaltChannel(index_);
    }
    release();
}

Channel::~Channel() {
    stop();
}

std::function<void()> Channel::finish() {
    release();
    return std::move(handler_);
}

class SdlAudio : public DeviceAudio {
public:
    SdlAudio(int rate, Uint16 format, int channels)
        : device_(std::make_shared<Device>()), rate_(rate), format_(format), channels_(channels) {}
    ~SdlAudio() override {
        // The order matters: chunks are freed while the mixer is still open, and open is cleared
        // before it closes so that surviving channels do nothing. Handlers taken out by finish are
        // dropped uncalled.
        Mix_HaltChannel(-1);
        for (Channel*& owner : device_->owners)
            if (owner != nullptr) {
                owner->finish();
                owner = nullptr;
            }
        device_->open = false;
        Mix_ChannelFinished(nullptr);
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        std::lock_guard<std::mutex> lock(gNoticeMutex);
        gNotices.clear();
    }

    std::shared_ptr<const AudioClip> loadWav(std::span<const uint8_t> bytes, std::string* error) override {
        auto pcm = readWav(bytes, error);
        if (!pcm) return nullptr;
        if (pcm->frames() == 0) {
            if (error) *error = "no samples";
            return nullptr;
        }
        SDL_AudioCVT cvt;
        if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, static_cast<Uint8>(pcm->channels), pcm->sampleRate, format_,
                              static_cast<Uint8>(channels_), rate_) < 0) {
            if (error) *error = SDL_GetError();
            return nullptr;
        }
        auto clip = std::make_shared<Clip>();
        const size_t bytesIn = pcm->samples.size() * 2;
        // SDL converts in place and needs room for len_mult times the input; the buffer is cut to
        // the real length afterwards.
        clip->data.resize(bytesIn * static_cast<size_t>(cvt.len_mult > 0 ? cvt.len_mult : 1));
        std::memcpy(clip->data.data(), pcm->samples.data(), bytesIn);
        cvt.buf = clip->data.data();
        cvt.len = static_cast<int>(bytesIn);
        if (cvt.needed && SDL_ConvertAudio(&cvt) < 0) {
            if (error) *error = SDL_GetError();
            return nullptr;
        }
        clip->data.resize(static_cast<size_t>(cvt.needed ? cvt.len_cvt : cvt.len));
        clip->frameBytes = static_cast<int>(SDL_AUDIO_BITSIZE(format_) / 8) * channels_;
        clip->rate = rate_;
        // Taken from the source frames, so rounding in the rate conversion does not alter it.
        clip->lengthMs_ = static_cast<double>(pcm->frames()) * 1000.0 / pcm->sampleRate;
        return clip;
    }

    std::unique_ptr<AudioChannel> play(std::shared_ptr<const AudioClip> clip, double startMs, int loops,
                                       double volume, double pan) override {
        auto sdlClip = std::dynamic_pointer_cast<const Clip>(clip);
        // The comparisons are negated so that a NaN start is refused too.
        if (!sdlClip || !(startMs >= 0) || !(startMs < sdlClip->lengthMs())) return nullptr;
        const size_t frames = sdlClip->data.size() / static_cast<size_t>(sdlClip->frameBytes);
        // Cut down to a whole frame: 10.5 ms at 44100 is 463.05, so frame 463, which is byte 1852
        // in 16-bit stereo.
        const size_t first = static_cast<size_t>(std::floor(startMs * sdlClip->rate / 1000.0));
        if (first >= frames) return nullptr;
        int index = -1;
        for (int i = 0; i < kChannels && index < 0; ++i)
            if (device_->owners[i] == nullptr) index = i;
        if (index < 0) return nullptr;

        const size_t offset = first * static_cast<size_t>(sdlClip->frameBytes);
        Mix_Chunk* chunk = Mix_QuickLoad_RAW(sdlClip->data.data() + offset,
                                             static_cast<Uint32>(sdlClip->data.size() - offset));
        if (chunk == nullptr) return nullptr;
        ++gGeneration[index];
        auto channel = std::make_unique<Channel>(device_, index, chunk, sdlClip, startMs);
        channel->volume_ = volume;
        channel->pan_ = pan;
        channel->apply();
        device_->owners[index] = channel.get();
        // SDL_mixer counts the repeats after the first pass, so 3 loops pass 2, and 0 or less
        // plays once. On failure the channel's destructor gives back the index and the chunk.
        if (Mix_PlayChannel(index, chunk, loops > 1 ? loops - 1 : 0) < 0) return nullptr;
        return channel;
    }

    void deliver() override {
        std::vector<std::pair<int, unsigned>> notices;
        {
            std::lock_guard<std::mutex> lock(gNoticeMutex);
            // Swapped out so that handlers run without the lock. A handler that stops a sound
            // makes the mixer raise a notice, which takes this same mutex.
            notices.swap(gNotices);
        }
        for (const auto& [index, generation] : notices) {
            // A handler may have stopped or destroyed any channel.
            Channel* owner = device_->owners[index];
            if (owner == nullptr || owner->generation() != generation) continue;
            // The handler has been moved out of the channel, so it may destroy that channel while
            // it runs.
            if (auto handler = owner->finish()) handler();
        }
    }

private:
    std::shared_ptr<Device> device_;
    int rate_;
    Uint16 format_;
    int channels_;
};

} // namespace

std::unique_ptr<DeviceAudio> openSdlAudio(std::string* error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        if (error) *error = SDL_GetError();
        return nullptr;
    }
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        if (error) *error = Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    int rate = 0, channels = 0;
    Uint16 format = 0;
    // Clips are converted to what the mixer reports, which may differ from what was asked for.
    Mix_QuerySpec(&rate, &format, &channels);
    // Makes the mixer's channels match the owners table, so an index found free there exists in
    // the mixer.
    Mix_AllocateChannels(kChannels);
    Mix_ChannelFinished(onChannelFinished);
    return std::make_unique<SdlAudio>(rate, format, channels);
}

} // namespace host
