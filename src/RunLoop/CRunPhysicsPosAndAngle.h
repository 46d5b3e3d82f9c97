// Where the physics base reports a body: its angle and position.
#pragma once

struct CRunPhysicsPosAndAngle {
    double angle = 0; // degrees
    int x = 0;        // level pixels
    int y = 0;
};
