// Sound through the page's Web Audio: clips decoded by the shared WAV
// reader, each play a source with its own gain and stereo panner. The page
// reports a channel's end; the notices wait for the host's next frame, so
// handlers run between ticks, in the order the channels started.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "Host/Audio.h"

namespace host {

class BrowserAudio : public Audio {
public:
    // Channels playing at once, as many as the software mixer has.
    static constexpr size_t kMaxChannels = 256;

    BrowserAudio();
    ~BrowserAudio() override;

    std::shared_ptr<const AudioClip> loadWav(std::span<const uint8_t> bytes, std::string* error) override;
    std::unique_ptr<AudioChannel> play(std::shared_ptr<const AudioClip> clip, double startMs, int loops,
                                       double volume, double pan) override;

    // The page saw the channel end.
    void ended(int channel);
    // Runs the handlers of the channels that ended since the last call.
    void deliverEnded();

private:
    class Clip;
    class Channel;
    std::map<int, Channel*> channels_;
    std::vector<int> ended_;
};

} // namespace host
