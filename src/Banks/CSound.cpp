/*
 * Drives one host channel for a sound and reports the end to the player through onEnd. The sound
 * plays while soundChannel exists; a pause destroys the channel and keeps the place in
 * soundPosition, where -1 means that nothing is kept, and resume opens a new channel from it.
 * Starts go through startChannel, which reads nLoops, volume and pan, so these have to be set
 * first.
 */
#include "Banks/CSound.h"

#include <cmath>

#include "Host/Audio.h"
#include "Services/CFile.h"

namespace {

int loopCount(int n) {
    return n == 0 ? CSound::ENDLESS_LOOPS : n;
}

} // namespace

CSound::CSound() = default;

CSound::~CSound() = default;

int CSound::loadHandle(CFile& file) {
    const int h = file.readAShort();
    const size_t length = static_cast<size_t>(file.readAShort());
    // The length counts characters, so a Unicode name of 5 takes 10 bytes.
    file.skipBytes(file.isUnicode() ? 2 * length : length);
    return h;
}

void CSound::load(int nSound, CFile& file, size_t offset) {
    if (sound != nullptr) return;
    file.seek(offset);
    handle = file.readAShort();
    const size_t length = static_cast<size_t>(file.readAShort());
    name = file.readAStringSize(length);
    numSound = nSound;
}

void CSound::setPlayer(host::Audio* a, std::function<void(CSound&)> whenEnded) {
    audio = a;
    onEnd = std::move(whenEnded);
}

void CSound::ended() {
    if (onEnd) onEnd(*this);
}

void CSound::startChannel(double ms) {
    soundChannel.reset();
    // A start without a host or audio counts as an end, so onEnd can run before play returns.
    if (audio == nullptr || sound == nullptr) {
        ended();
        return;
    }
    soundChannel = audio->play(sound, ms, nLoops, volume, pan);
    if (soundChannel)
        soundChannel->setCompleteHandler([this] { soundComplete(); });
    else
        // The host has no channel to give: the sound ends at once.
        ended();
}

void CSound::play(int n, bool bUninterruptible, double v, double p) {
    nLoops = loopCount(n);
    soundChannel.reset();
    volume = v;
    pan = p;
    startChannel(0);
    soundPosition = -1;
    bLocked = bUninterruptible;
    bPaused = false;
}

void CSound::startAgain(int n, bool bUninterruptible) {
    // The old channel goes without a notice, so the player keeps its channel.
    soundChannel.reset();
    nLoops = loopCount(n);
    bLocked = bUninterruptible;
    startChannel(0);
    bPaused = false;
    soundPosition = -1;
}

void CSound::startPosition(double ms) {
    // A position at or past the end is ignored and leaves what plays undisturbed; the negated test
    // refuses NaN as well.
    if (!(ms < getLength())) return;
    soundChannel.reset();
    startChannel(ms < 0 ? 0 : ms);
    bPaused = false;
    soundPosition = -1;
}

void CSound::stop() {
    // A paused sound has no channel, so stop does not touch it; reset does.
    if (!soundChannel) return;
    soundChannel.reset();
    soundPosition = -1;
    ended();
}

void CSound::pause() {
    if (!soundChannel) return;
    soundPosition = soundChannel->positionMs();
    soundChannel.reset();
    bPaused = true;
}

void CSound::resume() {
    if (soundChannel || soundPosition == -1) return;
    // A repeating sound starts over with its full loop count: paused at 1500 ms, it goes on at
    // 1500 with nLoops 1 but at 0 with nLoops 3.
    if (nLoops > 1) soundPosition = 0;
    startChannel(soundPosition);
    soundPosition = -1;
    bPaused = false;
}

void CSound::reset() {
    soundChannel.reset();
    soundPosition = -1;
    bPaused = false;
    bLocked = false;
}

void CSound::leave() {
    if (!onEnd) return;
    // Idle first, so onEnd already finds the sound stopped.
    reset();
    ended();
}

void CSound::setVolume(double v) {
    volume = v;
    if (soundChannel) soundChannel->setVolume(v);
}

void CSound::setPan(double p) {
    pan = p;
    if (soundChannel) soundChannel->setPan(p);
}

double CSound::getPosition() const {
    if (!soundChannel) return 0;
    const double length = getLength();
    // Wraps the host position into one loop: 5000 ms in a 2000 ms sound gives 1000. The length
    // test keeps fmod from a zero divisor.
    return length > 0 ? std::fmod(soundChannel->positionMs(), length) : 0;
}

double CSound::getLength() const {
    return sound != nullptr ? sound->lengthMs() : 0;
}

bool CSound::isPlaying() const {
    return bPaused || soundChannel != nullptr;
}

std::unique_ptr<CSound> CSound::duplicate() const {
    auto copy = std::make_unique<CSound>();
    copy->handle = handle;
    copy->name = name;
    copy->numSound = numSound;
    copy->sound = sound;
    return copy;
}

void CSound::soundComplete() {
    // The host is done with the channel; dropping it here is allowed.
    soundChannel.reset();
    // A kept position marks a pause, which is no end to report.
    if (soundPosition == -1) ended();
}
