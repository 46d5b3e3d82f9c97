/*
 * Starts bank sounds on channels and carries out the later commands given by handle, name or
 * channel number. play finds a channel, clears it and places either the bank's own sound there or
 * a duplicate, when the bank's sound is already on another channel. A sound that stops or ends
 * calls back through ended_ into soundComplete, which empties its channel, so the stop methods
 * don't empty channels themselves. Emptied copies wait in retired_ until the next play destroys
 * them. The volume and pan arrays belong to the channels and outlast the sounds on them.
 */
#include "Application/CSoundPlayer.h"

#include "Banks/CSound.h"
#include "Banks/CSoundBank.h"

// ended_ captures this, which stays valid because the class cannot be copied or moved. Volume 1
// and pan 0 are also what the channel getters answer for an invalid number.
CSoundPlayer::CSoundPlayer(CSoundBank* bank, host::Audio* audio)
    : bank(bank), audio_(audio), ended_([this](CSound& sound) { soundComplete(&sound); }) {
    volumes.fill(1);
    pans.fill(0);
}

// Channels drop their sounds without stopping them through the player.
CSoundPlayer::~CSoundPlayer() = default;

// Compares addresses, so a copy and the bank's sound it came from count as different sounds. A
// null pointer would match the first empty channel, so pass a real sound.
int CSoundPlayer::channelOf(const CSound* sound) const {
    for (int c = 0; c < NCHANNELS; ++c)
        if (sounds[static_cast<size_t>(c)] == sound) return c;
    return -1;
}

// The channel's volume, pan and lock stay as they are. A copy changes owner but not address, so
// pointers to it hold until purge.
void CSoundPlayer::empty(int c) {
    sounds[static_cast<size_t>(c)] = nullptr;
    if (copies_[static_cast<size_t>(c)]) retired_.push_back(std::move(copies_[static_cast<size_t>(c)]));
}

void CSoundPlayer::purge() {
    retired_.clear();
}

void CSoundPlayer::play(int handle, int nLoops, int channel, bool bUninterruptible) {
    // Runs before the early returns, so retired copies are freed even while the player is off.
    purge();
    if (!bOn || bank == nullptr) return;
    CSound* bankSound = bank->getSoundFromHandle(handle);
    // A sound whose asset is missing or broken plays nothing.
    if (bankSound == nullptr || !bankSound->hasAudio()) return;

    CSound* chosen = bankSound;
    std::unique_ptr<CSound> copy;
    int c = channel;
    if (bMultipleSounds && c < 0) {
        // One sound object can sit on one channel only, so a second simultaneous start needs a
        // duplicate. If no channel is found below, the duplicate is destroyed on return.
        if (channelOf(bankSound) >= 0) {
            copy = bankSound->duplicate();
            chosen = copy.get();
        }
        c = -1;
        // The first pass takes the lowest channel that is both empty and unlocked: with 0 and 1
        // busy and 2 empty but locked, it picks 3.
        for (int i = 0; i < NCHANNELS && c < 0; ++i)
            if (sounds[static_cast<size_t>(i)] == nullptr && !bLocked[static_cast<size_t>(i)]) c = i;
        // The second pass takes over a busy channel whose sound may be interrupted. After the
        // first pass failed, every unlocked channel holds a sound, so the pointer is not null
        // here.
        for (int i = 0; i < NCHANNELS && c < 0; ++i)
            if (!bLocked[static_cast<size_t>(i)] && !sounds[static_cast<size_t>(i)]->bLocked) c = i;
        if (c < 0) return;
    } else if (bMultipleSounds) {
        // A channel named by the caller is used even if lockChannel locked it; only an
        // uninterruptible sound already there refuses the new one.
        if (c >= NCHANNELS) return;
        CSound* current = sounds[static_cast<size_t>(c)];
        if (current != nullptr && current->bLocked) return;
        if (current != bankSound && channelOf(bankSound) >= 0) {
            copy = bankSound->duplicate();
            chosen = copy.get();
        }
    } else {
        // Single-sound mode plays the bank's sound itself and makes no copy. The same sound is
        // started again in place, and a different one goes on to the replacement code below.
        c = 0;
        CSound* current = sounds[0];
        if (current != nullptr && current->bLocked) return;
        if (current == bankSound) {
            bankSound->startAgain(nLoops, bUninterruptible);
            if (!bankSound->isPlaying()) empty(0);
            return;
        }
    }

    const size_t at = static_cast<size_t>(c);
    if (CSound* current = sounds[at]) {
        // The bank's sound may be started again on its own channel.
        if (current == chosen)
            empty(c);
        else {
            // stop can call soundComplete before it returns, which empties this channel; that is
            // why the channel is looked at again afterwards.
            current->stop();
            // A paused sound ignores stop; it loses its channel all the same.
            if (sounds[at] == current) {
                current->reset();
                empty(c);
            }
        }
    }
    // The channel is filled before the sound starts, so soundComplete can find it however early
    // the sound ends.
    sounds[at] = chosen;
    if (copy) copies_[at] = std::move(copy);
    chosen->setPlayer(audio_, ended_);
    chosen->play(nLoops, bUninterruptible, volumes[at], pans[at]);
    // The host had no channel to give: nothing sits on ours.
    if (!chosen->isPlaying()) empty(c);
}

void CSoundPlayer::stop(int handle) {
    // stop may empty the channel during the loop. The array keeps its size and a stopped copy
    // stays alive in retired_, so the walk can go on.
    for (int c = 0; c < NCHANNELS; ++c)
        if (CSound* s = sounds[static_cast<size_t>(c)]; s != nullptr && s->handle == handle) s->stop();
}

void CSoundPlayer::stopAllSounds() {
    for (int c = 0; c < NCHANNELS; ++c)
        if (CSound* s = sounds[static_cast<size_t>(c)]) s->stop();
}

void CSoundPlayer::pause() {
    for (CSound* s : sounds)
        if (s != nullptr) s->pause();
}

void CSoundPlayer::resume() {
    for (CSound* s : sounds)
        if (s != nullptr) s->resume();
}

void CSoundPlayer::keepCurrentSounds() {
    if (bank == nullptr) return;
    for (CSound* s : sounds)
        if (s != nullptr && s->isPlaying()) bank->setToLoad(s->handle);
}

void CSoundPlayer::resetPausedSounds() {
    for (int c = 0; c < NCHANNELS; ++c) {
        CSound* s = sounds[static_cast<size_t>(c)];
        if (s != nullptr && s->isPaused()) {
            // reset is needed because a paused sound ignores stop, and the channel is then emptied
            // directly.
            s->reset();
            empty(c);
        }
    }
}

bool CSoundPlayer::isSoundPlaying() const {
    for (CSound* s : sounds)
        if (s != nullptr) return s->isPlaying();
    return false;
}

void CSoundPlayer::soundComplete(CSound* sound) {
    // A sound that is no longer on a channel is ignored, so a late or repeated call does no harm.
    if (const int c = channelOf(sound); c >= 0) empty(c);
}

void CSoundPlayer::setOnOff(bool on) {
    // Only the change from on to off stops sounds. Switching on again restarts nothing; it lets
    // play through again.
    if (bOn && !on) stopAllSounds();
    bOn = on;
}

void CSoundPlayer::setMainVolume(double v) {
    mainVolume = v;
    // The main volume overwrites the channel volumes instead of scaling them. After a main volume
    // of 0.5, setting channel 3 to 0.8 gives 0.8 there, not 0.4.
    volumes.fill(v);
    for (CSound* s : sounds)
        if (s != nullptr) s->setVolume(v);
}

void CSoundPlayer::setMainPan(double p) {
    mainPan = p;
    // As with the volume, this replaces each pan set earlier for a single channel.
    pans.fill(p);
    for (CSound* s : sounds)
        if (s != nullptr) s->setPan(p);
}

// ---------------------------------------------------------------------------
// By handle

void CSoundPlayer::setSampleVolume(int handle, double v) {
    // Changes the sounds but not the channel's stored volume. If channel 2 is at 1 and its sound
    // is set to 0.3, the next sound on channel 2 starts at 1 again.
    for (CSound* s : sounds)
        if (s != nullptr && s->handle == handle) s->setVolume(v);
}

void CSoundPlayer::setSamplePan(int handle, double p) {
    for (CSound* s : sounds)
        if (s != nullptr && s->handle == handle) s->setPan(p);
}

void CSoundPlayer::setSamplePos(int handle, double ms) {
    for (CSound* s : sounds)
        if (s != nullptr && s->handle == handle) s->startPosition(ms);
}

void CSoundPlayer::pauseHandle(int handle) {
    for (CSound* s : sounds)
        if (s != nullptr && s->handle == handle) s->pause();
}

void CSoundPlayer::resumeHandle(int handle) {
    for (CSound* s : sounds)
        if (s != nullptr && s->handle == handle) s->resume();
}

bool CSoundPlayer::isSamplePlaying(int handle) const {
    // The lowest channel with the handle decides, even if a higher one would answer differently.
    for (CSound* s : sounds)
        if (s != nullptr && s->handle == handle) return s->isPlaying();
    return false;
}

bool CSoundPlayer::isSamplePaused(int handle) const {
    for (CSound* s : sounds)
        if (s != nullptr && s->handle == handle) return s->isPaused();
    return false;
}

// ---------------------------------------------------------------------------
// By name

int CSoundPlayer::getChannel(std::u16string_view name) const {
    for (int c = 0; c < NCHANNELS; ++c)
        if (CSound* s = sounds[static_cast<size_t>(c)]; s != nullptr && s->name == name) return c;
    return -1;
}

CSound* CSoundPlayer::byName(std::u16string_view name) const {
    const int c = getChannel(name);
    return c >= 0 ? sounds[static_cast<size_t>(c)] : nullptr;
}

double CSoundPlayer::getSampleVolume(std::u16string_view name) const {
    // An unknown name gives 0, which a caller cannot tell from a real volume of 0.
    const CSound* s = byName(name);
    return s != nullptr ? s->getVolume() : 0;
}

double CSoundPlayer::getSamplePan(std::u16string_view name) const {
    const CSound* s = byName(name);
    return s != nullptr ? s->getPan() : 0;
}

double CSoundPlayer::getSamplePosition(std::u16string_view name) const {
    const CSound* s = byName(name);
    return s != nullptr ? s->getPosition() : 0;
}

double CSoundPlayer::getSampleDur(std::u16string_view name) const {
    const CSound* s = byName(name);
    return s != nullptr ? s->getLength() : 0;
}

// ---------------------------------------------------------------------------
// By channel

void CSoundPlayer::stopChannel(int channel) {
    if (!valid(channel)) return;
    if (CSound* s = sounds[static_cast<size_t>(channel)]) s->stop();
}

void CSoundPlayer::pauseChannel(int channel) {
    if (!valid(channel)) return;
    if (CSound* s = sounds[static_cast<size_t>(channel)]) s->pause();
}

void CSoundPlayer::resumeChannel(int channel) {
    if (!valid(channel)) return;
    if (CSound* s = sounds[static_cast<size_t>(channel)]) s->resume();
}

void CSoundPlayer::setChannelVolume(int channel, double v) {
    if (!valid(channel)) return;
    // Stored even when the channel is empty, since play hands this value to the next sound started
    // there.
    volumes[static_cast<size_t>(channel)] = v;
    if (CSound* s = sounds[static_cast<size_t>(channel)]) s->setVolume(v);
}

void CSoundPlayer::setChannelPan(int channel, double p) {
    if (!valid(channel)) return;
    pans[static_cast<size_t>(channel)] = p;
    if (CSound* s = sounds[static_cast<size_t>(channel)]) s->setPan(p);
}

void CSoundPlayer::setChannelPos(int channel, double ms) {
    if (!valid(channel)) return;
    // Unlike volume and pan, a position is not stored, so on an empty channel the call has no
    // effect.
    if (CSound* s = sounds[static_cast<size_t>(channel)]) s->startPosition(ms);
}

void CSoundPlayer::lockChannel(int channel) {
    // The lock only keeps play's own search away from the channel; a sound already there plays on.
    if (valid(channel)) bLocked[static_cast<size_t>(channel)] = true;
}

void CSoundPlayer::unlockChannel(int channel) {
    if (valid(channel)) bLocked[static_cast<size_t>(channel)] = false;
}

double CSoundPlayer::getChannelVolume(int channel) const {
    // Answers the channel's stored value, which setSampleVolume does not touch.
    return valid(channel) ? volumes[static_cast<size_t>(channel)] : 1;
}

double CSoundPlayer::getChannelPan(int channel) const {
    return valid(channel) ? pans[static_cast<size_t>(channel)] : 0;
}

double CSoundPlayer::getChannelPos(int channel) const {
    // An invalid channel and an empty one both answer 0.
    if (!valid(channel)) return 0;
    const CSound* s = sounds[static_cast<size_t>(channel)];
    return s != nullptr ? s->getPosition() : 0;
}

double CSoundPlayer::getChannelDur(int channel) const {
    if (!valid(channel)) return 0;
    const CSound* s = sounds[static_cast<size_t>(channel)];
    return s != nullptr ? s->getLength() : 0;
}

bool CSoundPlayer::isChannelPlaying(int channel) const {
    if (!valid(channel)) return false;
    const CSound* s = sounds[static_cast<size_t>(channel)];
    return s != nullptr && s->isPlaying();
}

bool CSoundPlayer::isChannelPaused(int channel) const {
    if (!valid(channel)) return false;
    const CSound* s = sounds[static_cast<size_t>(channel)];
    return s != nullptr && s->isPaused();
}
