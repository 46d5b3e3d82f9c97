// Plays the loaded sounds of one application on 32 channels, with a volume
// and a pan per channel, a main volume and pan, an on/off switch and two
// modes: one sound at a time on channel 0, or several side by side (GA_MIX).
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace host {
class Audio;
}

class CSound;
class CSoundBank;

class CSoundPlayer {
public:
    static constexpr int NCHANNELS = 32;

    // bank: the application's sounds, which outlive the player; audio:
    // where they play, the root application's host's; null plays nothing.
    CSoundPlayer(CSoundBank* bank, host::Audio* audio);
    ~CSoundPlayer();
    CSoundPlayer(const CSoundPlayer&) = delete;
    CSoundPlayer& operator=(const CSoundPlayer&) = delete;

    // Starts the bank's sound of handle: nLoops times (0 = without end), on
    // channel (-1 = any; ignored in single-sound mode), uninterruptible when
    // bUninterruptible is set.
    void play(int handle, int nLoops, int channel, bool bUninterruptible);
    // Every channel whose sound has the handle.
    void stop(int handle);
    void stopAllSounds();
    void pause();
    void resume();
    // Marks the handle of every playing or paused sound as used at the
    // bank's next load.
    void keepCurrentSounds();
    // Puts every paused sound back to idle and empties its channel: at a
    // frame's end a paused sound must not outlive its frame's bank.
    void resetPausedSounds();
    // The sound on the lowest channel that holds one is playing or paused.
    bool isSoundPlaying() const;
    // Empties the first channel that holds the sound.
    void soundComplete(CSound* sound);

    void setMultipleSounds(bool multiple) { bMultipleSounds = multiple; }
    void setOnOff(bool on);
    bool getOnOff() const { return bOn; }
    void setMainVolume(double v);
    void setMainPan(double p);
    double getMainVolume() const { return mainVolume; }
    double getMainPan() const { return mainPan; }

    // By handle.
    void setSampleVolume(int handle, double v);
    void setSamplePan(int handle, double p);
    void setSamplePos(int handle, double ms);
    void pauseHandle(int handle);
    void resumeHandle(int handle);
    bool isSamplePlaying(int handle) const;
    bool isSamplePaused(int handle) const;

    // By name: the lowest channel whose sound has exactly that name.
    int getChannel(std::u16string_view name) const;
    double getSampleVolume(std::u16string_view name) const;
    double getSamplePan(std::u16string_view name) const;
    double getSamplePosition(std::u16string_view name) const;
    double getSampleDur(std::u16string_view name) const;

    // By channel, 0 to 31; any other number changes nothing and answers the
    // default.
    void stopChannel(int channel);
    void pauseChannel(int channel);
    void resumeChannel(int channel);
    void setChannelVolume(int channel, double v);
    void setChannelPan(int channel, double p);
    void setChannelPos(int channel, double ms);
    void lockChannel(int channel);
    void unlockChannel(int channel);
    double getChannelVolume(int channel) const;
    double getChannelPan(int channel) const;
    double getChannelPos(int channel) const;
    double getChannelDur(int channel) const;
    bool isChannelPlaying(int channel) const;
    bool isChannelPaused(int channel) const;

    CSoundBank* bank;
    int nChannels = NCHANNELS;
    // The sound on each channel: the bank's, or a copy that copies[c] owns.
    std::array<CSound*, NCHANNELS> sounds{};
    std::array<double, NCHANNELS> volumes{};
    std::array<double, NCHANNELS> pans{};
    std::array<bool, NCHANNELS> bLocked{};
    double mainVolume = 1;
    double mainPan = 0;
    bool bOn = true;
    bool bMultipleSounds = false;

private:
    static bool valid(int channel) { return channel >= 0 && channel < NCHANNELS; }
    int channelOf(const CSound* sound) const;
    CSound* byName(std::u16string_view name) const;
    // Empties channel c; a copy it owned waits in retired_ until a safe
    // point, since it may be the caller.
    void empty(int c);
    void purge();

    host::Audio* audio_;
    // What a sound this player started calls when it stops or ends.
    std::function<void(CSound&)> ended_;
    std::array<std::unique_ptr<CSound>, NCHANNELS> copies_;
    std::vector<std::unique_ptr<CSound>> retired_;
};
