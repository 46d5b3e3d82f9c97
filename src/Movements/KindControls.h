// What the movement kinds share beyond the base: the player's control bits
// and the plain position setters.
#pragma once

class CObject;

namespace kinds {

// Bits of a player's controls.
constexpr int JOY_UP = 1;
constexpr int JOY_DOWN = 2;
constexpr int JOY_LEFT = 4;
constexpr int JOY_RIGHT = 8;
constexpr int JOY_FIRE1 = 16;
constexpr int JOY_FIRE2 = 32;

// The loop's control bits of the object's player (rcPlayer); none for a
// player number outside 1 to 4.
int playerControls(const CObject& object);
// Store a new coordinate; a change sets the move flag, rcChanged and
// rcCheckCollides.
void setXPosition(CObject& object, int x);
void setYPosition(CObject& object, int y);

} // namespace kinds
