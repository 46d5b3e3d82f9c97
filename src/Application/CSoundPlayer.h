// Plays the loaded sounds of one application on 32 channels.
#pragma once

class CRunApp;

class CSoundPlayer {
public:
    static constexpr int NCHANNELS = 32;

    explicit CSoundPlayer(CRunApp* app) : app(app) {}

    // Several sounds at once (GA_MIX) or one sound on channel 0.
    void setMultipleSounds(bool multiple) { bMultipleSounds = multiple; }

    CRunApp* app;
    bool bMultipleSounds = false;
};
