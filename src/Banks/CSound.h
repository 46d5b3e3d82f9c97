// One playable sound of the sound bank: its handle, name and the embedded
// asset it plays, and its state on the host while it plays or is paused.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

namespace host {
class Audio;
class AudioChannel;
class AudioClip;
} // namespace host

class CFile;

class CSound {
public:
    // A loop count of 0 plays on without end in practice.
    static constexpr int ENDLESS_LOOPS = 1000000;

    CSound();
    ~CSound();
    CSound(const CSound&) = delete;
    CSound& operator=(const CSound&) = delete;

    // When the sound has no audio yet: reads its record at offset and keeps
    // nSound, the root application's asset that the bank then gives it.
    void load(int nSound, CFile& file, size_t offset);
    // Reads a record's handle and name length and skips the name; answers
    // the handle.
    static int loadHandle(CFile& file);

    // Starts from the beginning with the given volume and pan.
    void play(int nLoops, bool bUninterruptible, double volume, double pan);
    // Starts again from the beginning with the sound's own volume and pan.
    void startAgain(int nLoops, bool bUninterruptible);
    // Starts at a position in ms, when it lies before the end.
    void startPosition(double ms);
    void stop();
    void pause();
    void resume();
    // Back to idle, also from paused, without telling the player.
    void reset();
    // The bank lets the sound go: back to idle, and off its player channel.
    void leave();

    // Where the sound plays and what empties its player channel when it
    // stops or ends; the player sets both before it starts the sound.
    void setPlayer(host::Audio* audio, std::function<void(CSound&)> ended);

    void setVolume(double v);
    void setPan(double p);
    double getVolume() const { return volume; }
    double getPan() const { return pan; }
    // Position in ms while playing, else 0.
    double getPosition() const;
    // Length of the audio in ms; 0 without audio.
    double getLength() const;
    // Playing or paused.
    bool isPlaying() const;
    bool isPaused() const { return bPaused; }
    bool hasAudio() const { return sound != nullptr; }

    // A sound of the same handle, name and audio, which only a player
    // channel holds.
    std::unique_ptr<CSound> duplicate() const;

    // The host's notice that the channel has played all its loops.
    void soundComplete();

    int handle = -1;
    std::u16string name;
    int numSound = -1;
    std::shared_ptr<const host::AudioClip> sound;
    std::unique_ptr<host::AudioChannel> soundChannel;
    int nLoops = 1;
    double volume = 1;
    double pan = 0;
    bool bLocked = false;
    bool bPaused = false;
    double soundPosition = -1;
    int useCount = 0;
    host::Audio* audio = nullptr;
    std::function<void(CSound&)> onEnd;

private:
    // Tells the player, when one has started the sound.
    void ended();
    // Starts the host channel at ms with nLoops and the sound's own volume
    // and pan; no channel when the host has none to give.
    void startChannel(double ms);
};
