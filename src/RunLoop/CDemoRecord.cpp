/*
 * Replays recorded input by decoding type-tagged records into key, joystick and pointer state that
 * the input step then reads. startPlaying takes the seed and switches the run to DEMOPLAY; each
 * playStep then decodes records until playRecord returns false at the end of a loop or of the
 * recording. Running out of data raises DataError, which stops the playback. Clicks leave no state
 * here but go to the application's event queue.
 */
#include "RunLoop/CDemoRecord.h"

#include <memory>

#include "Application/CKeyConvert.h"
#include "Application/CRunApp.h"
#include "Application/CSysEvent.h"
#include "Application/CSysEventClick.h"
#include "RunLoop/CRun.h"

namespace {

struct Click {
    int button; // 0 left, 1 middle, 2 right
    int clicks;
};

// Button codes 1 to 9 of a mouse-key record; codes without a click queue
// nothing.
bool clickOf(int code, Click& click) {
    switch (code) {
    case 1: click = {0, 1}; return true;
    case 3: click = {0, 2}; return true;
    case 4: click = {2, 1}; return true;
    case 6: click = {2, 2}; return true;
    case 7: click = {1, 1}; return true;
    case 9: click = {1, 2}; return true;
    default: return false;
    }
}

} // namespace

// m_data is built over m_bytes and m_pBuffer keeps the address of m_data, so the members must be
// initialised in that order.
CDemoRecord::CDemoRecord(CRun* rhPtr, std::span<const uint8_t> recording)
    : m_bytes(recording.begin(), recording.end()), m_data{m_bytes, 0}, m_rhPtr(rhPtr), m_pBuffer(&m_data) {
    m_rhPtr->rh4DemoMode = DEMONOTHING;
}

void CDemoRecord::startPlaying() {
    if (m_pBuffer.remaining() < 2) return;
    const int high = m_pBuffer.readAByte();
    const int low = m_pBuffer.readAByte();
    // High byte first: bytes 0x12 and 0x34 give 18 * 256 + 52 = 4660.
    m_rhPtr->randomGenerator.rh3Graine = high * 256 + low;
    m_vkNew.fill(0);
    m_joystick.fill(0);
    m_rhPtr->rh4DemoMode = DEMOPLAY;
}

void CDemoRecord::playStep() {
    // The game loop raises rhLoopCount before this call, so the first loop sees 1 and the first
    // records are read at 2.
    if (m_rhPtr->rhLoopCount <= 1) return;
    try {
        while (playRecord()) {
        }
    } catch (const DataError&) {
        m_rhPtr->rh4DemoMode = DEMONOTHING;
    }
}

bool CDemoRecord::playRecord() {
    switch (m_pBuffer.readAByte()) {
    case DEMOEND:
        m_rhPtr->rh4DemoMode = DEMONOTHING;
        return false;
    case DEMOENDFRAME:
        return false;
    case DEMOKEYDOWN: {
        // All five bytes are taken before anything is stored, so a record cut short throws with
        // the state untouched.
        const std::span<const uint8_t> data = m_pBuffer.readSpan(5);
        const int key = CKeyConvert::getHostKey(data[0]);
        if (key >= 0 && key < MAX_VK) m_vkNew[static_cast<size_t>(key)] = 1;
        for (size_t p = 0; p < m_joystick.size(); ++p)
            m_joystick[p] = data[p + 1];
        return true;
    }
    case DEMOKEYUP: {
        const int key = CKeyConvert::getHostKey(m_pBuffer.readAByte());
        if (key >= 0 && key < MAX_VK) m_vkNew[static_cast<size_t>(key)] = 0;
        return true;
    }
    case DEMOJOYSTICK: {
        const std::span<const uint8_t> data = m_pBuffer.readSpan(4);
        for (size_t p = 0; p < m_joystick.size(); ++p)
            m_joystick[p] = data[p];
        return true;
    }
    case DEMOMOUSEPOS: {
        const std::span<const uint8_t> data = m_pBuffer.readSpan(4);
        m_mouse = {data[0] * 256 + data[1], data[2] * 256 + data[3]};
        return true;
    }
    case DEMOMOUSEKEY: {
        Click click{};
        if (clickOf(m_pBuffer.readAByte(), click) && m_rhPtr->rhApp != nullptr)
            m_rhPtr->rhApp->sysEvents.push_back(std::make_unique<CSysEventClick>(click.button, click.clicks));
        return true;
    }
    default:
        // A type byte without a case counts as a record without data; the byte after it is read as
        // the next type.
        return true;
    }
}

int CDemoRecord::getJoystick(int player) const {
    return player >= 0 && player < static_cast<int>(m_joystick.size()) ? m_joystick[static_cast<size_t>(player)]
                                                                        : 0;
}

bool CDemoRecord::getKeyState(int code) const {
    return code >= 0 && code < MAX_VK && m_vkNew[static_cast<size_t>(code)] != 0;
}
