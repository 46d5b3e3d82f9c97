/*
 * Reads one direction's playback settings and frame handles, charging every byte to the shared
 * budget, and later lets an image enumerator replace the handles in place.
 */
#include "Animations/CAnimDir.h"

#include "Banks/IEnum.h"
#include "Services/CFile.h"
#include "Services/RecordBounds.h"

void CAnimDir::load(CFile& file, size_t end, records::ReadBudget& budget) {
    records::need(file, end, RECORD_HEAD, "animation direction");
    budget.spend(file, RECORD_HEAD);
    adMinSpeed = file.readAByte();
    adMaxSpeed = file.readAByte();
    adRepeat = file.readAShort();
    adRepeatFrame = file.readAShort();
    adNumberOfFrame = file.readAShort();
    // The count is checked and charged before it sizes the vector; 5 frames cost 10 bytes beyond
    // the head.
    records::checkCount(file, adNumberOfFrame, 2, end, "animation frame");
    budget.spend(file, 2 * static_cast<size_t>(adNumberOfFrame));
    adFrames.resize(static_cast<size_t>(adNumberOfFrame));
    for (int& handle : adFrames)
        handle = file.readAShort();
}

void CAnimDir::enumElements(IEnum* images) {
    if (images == nullptr) return;
    for (int& handle : adFrames) {
        const int answer = images->enumerate(handle);
        // An answer of -1 keeps the old handle.
        if (answer != -1) handle = answer;
    }
}
