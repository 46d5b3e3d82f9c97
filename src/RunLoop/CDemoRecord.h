// Recorded input played back into a running frame: while it plays, the
// game loop takes the players' input words, the pointer position and the
// pointer button from the recording, and recorded clicks are queued as
// system events. The run header owns it (rh4Demo) and drops it at every
// frame start; nothing in the program attaches one.
//
// The recording: the random seed as a big-endian 16-bit number, then
// records of a type byte and its data, one game loop's records ended by
// DEMOENDFRAME and the whole by DEMOEND.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "Services/ByteArray.h"
#include "Services/CFile.h"
#include "Services/CPoint.h"

class CRun;

class CDemoRecord {
    // The copy of the recording, made before the reader over it.
    std::vector<uint8_t> m_bytes;
    ByteArray m_data;

public:
    // Modes of rh4DemoMode; nothing records.
    static constexpr int DEMONOTHING = 0;
    static constexpr int DEMORECORD = 1;
    static constexpr int DEMOPLAY = 2;

    // Record types.
    static constexpr int DEMOEND = 0;
    static constexpr int DEMOENDFRAME = 1;
    static constexpr int DEMOKEYDOWN = 2;
    static constexpr int DEMOKEYUP = 3;
    static constexpr int DEMOJOYSTICK = 4;
    static constexpr int DEMOMOUSEPOS = 5;
    static constexpr int DEMOMOUSEKEY = 6;

    static constexpr int MAX_VK = 261;

    // Keeps a copy of the recording; sets the run's mode to DEMONOTHING.
    CDemoRecord(CRun* rhPtr, std::span<const uint8_t> recording);
    CDemoRecord(const CDemoRecord&) = delete;
    CDemoRecord& operator=(const CDemoRecord&) = delete;

    // Reads the seed into the run's random seed and starts playing. A
    // recording too short to hold the seed does not start.
    void startPlaying();
    // The records of one game loop; nothing in the frame's first loop. The
    // end of the data, even inside a record, ends the playback as DEMOEND
    // does, and a record cut short changes nothing.
    void playStep();

    int getJoystick(int player) const;
    bool getKeyState(int code) const;
    int getMouseX() const { return m_mouse.x; }
    int getMouseY() const { return m_mouse.y; }
    void setMousePos() {}

    CRun* m_rhPtr;

    CFile m_pBuffer;
    std::array<uint8_t, MAX_VK> m_vkNew{};
    std::array<int, 4> m_joystick{};
    CPoint m_mouse{0, 0};

private:
    // One record; false when it ends the loop's step.
    bool playRecord();
};
