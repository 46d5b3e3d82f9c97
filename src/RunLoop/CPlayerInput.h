// The players' input and the pointer as the run sees them: the input step of
// the game loop turns the keys and the mouse into rhPlayer, once per loop,
// and raises the player events. The run owns one.
#pragma once

#include <array>

class CRun;

class CPlayerInput {
public:
    static constexpr int MAX_PLAYERS = 4;

    explicit CPlayerInput(CRun& owner);
    CPlayerInput(const CPlayerInput&) = delete;
    CPlayerInput& operator=(const CPlayerInput&) = delete;

    void f_PlayerInput();
    void joyTest();
    void getMouseCoords();
    // 0 while a movement is steered with the mouse.
    int getXMouse() const;
    int getYMouse() const;

    std::array<int, MAX_PLAYERS> rhPlayer{};
    std::array<int, MAX_PLAYERS> rh2OldPlayer{};
    std::array<int, MAX_PLAYERS> rh2NewPlayer{};
    std::array<int, MAX_PLAYERS> rh2InputMask{};
    int rhNPlayers = 0;
    int rhMouseUsed = 0;
    // The pointer in level pixels.
    int rh2MouseX = 0;
    int rh2MouseY = 0;
    int rh2MouseKeys = 0;
    int rhWheelCount = -1;

private:
    CRun& run;
};
