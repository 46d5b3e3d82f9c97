// One animation: up to 32 directions, each with its frames. A direction the
// animation leaves out records its nearest defined neighbours.
#pragma once

#include <array>
#include <cstddef>
#include <memory>

#include "Animations/CAnimDir.h"

class CFile;
class IEnum;
namespace records {
class ReadBudget;
}

class CAnim {
public:
    static constexpr int ANIMID_STOP = 0;
    static constexpr int ANIMID_WALK = 1;
    static constexpr int ANIMID_RUN = 2;
    static constexpr int ANIMID_APPEAR = 3;
    static constexpr int ANIMID_DISAPPEAR = 4;
    static constexpr int ANIMID_BOUNCE = 5;
    static constexpr int ANIMID_SHOOT = 6;
    static constexpr int ANIMID_JUMP = 7;
    static constexpr int ANIMID_FALL = 8;
    static constexpr int ANIMID_CLIMB = 9;
    static constexpr int ANIMID_CROUCH = 10;
    static constexpr int ANIMID_UNCROUCH = 11;
    static constexpr int ANIMID_USER1 = 12;

    static constexpr int DIRECTIONS = 32;
    // Bytes of an animation record: one offset per direction.
    static constexpr size_t RECORD_SIZE = 64;
    // Marks the side of anTrigo or anAntiTrigo to use.
    static constexpr int TRIGO_USE = 64;

    // 0 for the single-speed ids.
    static constexpr std::array<int, 16> tableAnimTwoSpeeds{0, 1, 1, 0, 0, 1, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1};

    // Reads one animation record at the file's position and its direction
    // records; all of them must end by end and cost no more than budget
    // bytes, which they take off.
    void load(CFile& file, size_t end, records::ReadBudget& budget);
    // Completes the directions of the animation defined under id n.
    void approximate(int n);
    void enumElements(IEnum* images);

    std::array<std::unique_ptr<CAnimDir>, DIRECTIONS> anDirs;
    std::array<int, DIRECTIONS> anTrigo{};
    std::array<int, DIRECTIONS> anAntiTrigo{};
};
