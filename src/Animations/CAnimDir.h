// One direction of one animation: its frames (image handles) and playback
// rates and repeats.
#pragma once

#include <cstddef>
#include <vector>

class CFile;
class IEnum;
namespace records {
class ReadBudget;
}

class CAnimDir {
public:
    // Bytes of a direction record before its frame handles.
    static constexpr size_t RECORD_HEAD = 8;

    // Reads one direction record at the file's position; it must end by end
    // and cost no more than budget bytes, which it takes off.
    void load(CFile& file, size_t end, records::ReadBudget& budget);
    void enumElements(IEnum* images);

    // Hundredths of a frame per loop at the object's lowest and highest
    // speeds.
    int adMinSpeed = 0;
    int adMaxSpeed = 0;
    // Plays past the last frame before the animation ends; 0 loops forever.
    int adRepeat = 0;
    int adRepeatFrame = 0;
    int adNumberOfFrame = 0;
    std::vector<int> adFrames;
};
