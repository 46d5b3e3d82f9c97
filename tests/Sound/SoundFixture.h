// An application with a sound bank on the headless host, its sounds made
// from WAV tones of known length and level.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "../Application/AppFixture.h"
#include "Application/CRunApp.h"
#include "Application/CSoundPlayer.h"
#include "Banks/CSound.h"
#include "Banks/CSoundBank.h"
#include "Host/HeadlessHost.h"
#include "Host/Wav.h"

namespace soundtest {

// A mono 16-bit WAV at 22050 Hz holding one level for ms milliseconds, so a
// mix reads back volume and pan as plain sample values.
inline std::vector<uint8_t> levelWav(int ms, int16_t level = 10000) {
    host::PcmSound pcm;
    pcm.sampleRate = 22050;
    pcm.channels = 1;
    pcm.samples.assign(static_cast<size_t>(22050) * static_cast<size_t>(ms) / 1000, level);
    return host::writeWav(pcm);
}

struct SoundApp {
    // Records 0 .. count - 1 with handles 0 .. count - 1, named "s0", "s1"
    // ...; assets: one WAV per record, each lengthMs long. The bank's
    // handle count is handleCount when it is above count.
    SoundApp(int count, bool multiple, int lengthMs = 3000, int handleCount = 0) {
        for (int i = 0; i < count; ++i) wavs.push_back(levelWav(lengthMs));
        writer::AppDesc d;
        d.header->frameRate = 50;
        d.header->flags = multiple ? CRunApp::GA_MIX : 0;
        if (handleCount > count) d.soundHandleCount = handleCount;
        d.frames.resize(2);
        for (int i = 0; i < count; ++i)
            d.sounds.push_back({i, u"s" + std::u16string(1, static_cast<char16_t>(u'0' + i % 10))});
        app = apptest::makeApp(writer::writeApplication(d), &host);
        setAssets();
        app->load();
    }

    void setAssets() {
        std::vector<std::span<const uint8_t>> spans;
        for (const auto& w : wavs) spans.emplace_back(w);
        app->setSounds(std::move(spans));
    }

    // Makes every sound of the bank playable, as a frame naming them would.
    void loadAll() {
        for (int h = 0; h < app->soundBank->nHandlesReel; ++h) app->soundBank->setToLoad(h);
        app->soundBank->load();
    }

    CSoundPlayer& player() { return *app->soundPlayer; }
    CSound* sound(int handle) { return app->soundBank->getSoundFromHandle(handle); }
    // Lets the mixer play on for ms milliseconds.
    void wait(int ms) { host.mixer().advance(int64_t{ms} * host::SoftwareMixer::kRate / 1000); }

    host::HeadlessHost host;
    std::vector<std::vector<uint8_t>> wavs;
    apptest::LoadedApp app;
};

} // namespace soundtest
