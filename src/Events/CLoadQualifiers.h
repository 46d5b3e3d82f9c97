// One entry of a frame's qualifier table.
#pragma once

class CLoadQualifiers {
public:
    int qOi = 0;   // the qualifier as object handles name it: bit 15 set, number in the low 15 bits
    int qType = 0; // object kind of the definitions it stands for
};
