// Sound playback as the runtime sees it: decoded clips played on channels
// with a volume, a pan and a loop count. The window backend plays through
// the audio device; the headless backend mixes on the virtual clock.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>

namespace host {

// A decoded sound, shared by every channel that plays it.
class AudioClip {
public:
    virtual ~AudioClip() = default;
    virtual double lengthMs() const = 0;
};

// One playing clip. Destroying it stops it without a notice.
class AudioChannel {
public:
    virtual ~AudioChannel() = default;
    // Where in the clip the channel plays now, in milliseconds.
    virtual double positionMs() const = 0;
    // 0 silent .. 1 full.
    virtual void setVolume(double volume) = 0;
    // -1 left .. 1 right.
    virtual void setPan(double pan) = 0;
    // Stops at once, without a notice.
    virtual void stop() = 0;
    // Called once, between ticks, after the last loop has played. The
    // handler may destroy the channel.
    virtual void setCompleteHandler(std::function<void()> handler) = 0;
};

class Audio {
public:
    virtual ~Audio() = default;
    // A PCM WAV file in memory; nullptr and a reason in error when it is
    // not one that can be played.
    virtual std::shared_ptr<const AudioClip> loadWav(std::span<const uint8_t> bytes, std::string* error) = 0;
    // Plays the clip from startMs, loops times in a row (each time from
    // startMs); nullptr when no channel is free or startMs is not inside
    // the clip.
    virtual std::unique_ptr<AudioChannel> play(std::shared_ptr<const AudioClip> clip, double startMs, int loops,
                                               double volume, double pan) = 0;
};

} // namespace host
