#include "Events/CEventProgram.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "Banks/IEnum.h"
#include "Events/EventCodes.h"
#include "Params/PARAM_SAMPLE.h"
#include "RunLoop/CRun.h"
#include "Services/CFile.h"
#include "Services/DataError.h"
#include "Services/RecordBounds.h"

namespace {

constexpr size_t MARKER_SIZE = 4;
constexpr uint8_t MARKER_HEADER[] = {'E', 'R', '>', '>'};
constexpr uint8_t MARKER_COUNT[] = {'E', 'R', 'e', 's'};
constexpr uint8_t MARKER_LINES[] = {'E', 'R', 'e', 'v'};
constexpr uint8_t MARKER_END[] = {'<', '<', 'E', 'R'};

constexpr size_t HEADER_SIZE = 42; // before the qualifier table
// A count may promise more lines than the block brings (the missing ones stay
// empty), so it is bounded by what a table of that many entries would cost,
// not by the bytes left.
constexpr int MAX_EVENT_LINES = 1 << 20;
constexpr size_t QUALIFIER_SIZE = 4;

bool isMarker(std::span<const uint8_t> bytes, const uint8_t (&marker)[MARKER_SIZE]) {
    return std::memcmp(bytes.data(), marker, MARKER_SIZE) == 0;
}

bool isSampleCode(int code) {
    return code == 6 || code == 35;
}

} // namespace

CEventProgram::CEventProgram() = default;

void CEventProgram::load(CFile& file, size_t end) {
    if (end > file.length() || end < file.getFilePointer())
        throw DataError("event block runs past the data", file.getFilePointer());

    bool counted = false;
    for (;;) {
        if (end - file.getFilePointer() < MARKER_SIZE)
            throw DataError("event block has no end marker", file.getFilePointer());
        const size_t sectionStart = file.getFilePointer();
        const auto marker = file.readSpan(MARKER_SIZE);

        if (isMarker(marker, MARKER_HEADER)) {
            records::need(file, end, HEADER_SIZE, "event block header");
            maxObjects = std::max(file.readAShort(), MIN_OBJECTS);
            maxOi = file.readAShort();
            nPlayers = file.readAShort();
            for (int& n : nConditions)
                n = file.readAShort();
            nQualifiers = file.readAShort();
            records::checkCount(file, nQualifiers, QUALIFIER_SIZE, end, "qualifier");
            qualifiers.assign(nQualifiers, CLoadQualifiers{});
            for (auto& q : qualifiers) {
                q.qOi = file.readShort();
                q.qType = file.readShort();
            }
        } else if (isMarker(marker, MARKER_COUNT)) {
            records::need(file, end, 8, "event count");
            file.skipBytes(4);
            const int count = file.readAInt();
            if (count < 0 || count > MAX_EVENT_LINES)
                throw DataError("bad event line count " + std::to_string(count), file.getFilePointer());
            // The list fills as lines arrive, so repeated counts cost nothing
            // and the empty entries are never made.
            nEvents = count;
            events.clear();
            counted = true;
        } else if (isMarker(marker, MARKER_LINES)) {
            records::need(file, end, 8, "event lines section");
            file.skipBytes(4);
            const int count = file.readAInt();
            if (!counted) throw DataError("event lines before the event count", sectionStart);
            records::checkCount(file, count, CEventGroup::HEAD_SIZE, end, "event line");
            if (count > nEvents - static_cast<int>(events.size()))
                throw DataError("event block holds more lines than it counts", sectionStart);
            for (int i = 0; i < count; ++i)
                events.push_back(CEventGroup::create(file, end));
        } else if (isMarker(marker, MARKER_END)) {
            break;
        }
        // Any other 4 bytes are passed over.
    }

    // Fewer lines than counted: keep those read, with no empty line slots.
    nEvents = static_cast<int>(events.size());
    // A block without its header still gets the floor of object slots.
    maxObjects = std::max(maxObjects, MIN_OBJECTS);
}

void CEventProgram::enumSounds(IEnum& soundBank) const {
    for (const auto& line : events) {
        if (!line) continue;
        for (const auto& evt : line->evgEvents) {
            if (!evt) continue;
            for (const auto& param : evt->evtParams) {
                if (!param || !isSampleCode(param->code)) continue;
                if (auto* sample = dynamic_cast<const PARAM_SAMPLE*>(param.get()))
                    soundBank.enumerate(sample->sndHandle);
            }
        }
    }
}

void CEventProgram::HandleKeyRepeat() {
    if (rhPtr == nullptr) return;
    // Condition -1 of the keyboard: repeat while a key is pressed.
    constexpr int keyRepeat = codes::CODE_KEYREPEAT;
    for (const auto& line : events) {
        if (!line) continue;
        const int nCond = std::min(line->evgNCond, static_cast<int>(line->evgEvents.size()));
        for (int i = 0; i < nCond; ++i) {
            const auto& cnd = line->evgEvents[static_cast<size_t>(i)];
            if (cnd && cnd->evtCode == keyRepeat) {
                line->evgInhibit = rhPtr->rhLoopCount;
                break;
            }
        }
    }
}

void CEventProgram::unBranchPrograms() {
    bReady = false;
    // Their objects, and the run they belong to, end with the tables.
    clearPushedEvents();
    qualToOiList.clear();
    limitBuffer.clear();
    listPointers.clear();
    eventPointersGroup.clear();
    eventPointersCnd.clear();
}
