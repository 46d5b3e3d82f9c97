// A group met while a frame's lines are prepared: its identifier and the
// index of its start line.
#pragma once

class CGroupFind {
public:
    int id = 0;
    int evg = 0;
};
