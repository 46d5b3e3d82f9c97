// Key codes of the data file (Windows virtual-key numbering) to host key
// codes. They agree but for the pointer buttons.
#pragma once

class CKeyConvert {
public:
    // Codes not in the table pass unchanged.
    static int getHostKey(int code);
};
