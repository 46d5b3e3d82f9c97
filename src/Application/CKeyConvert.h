// Key codes of the data file (Windows virtual-key numbering) to host key
// codes. They agree but for the pointer buttons.
#pragma once

#include <string>

class CKeyConvert {
public:
    // Name lookups search only the first rows of the table.
    static constexpr int NB_SPECIAL_KEYS = 29;

    // Codes not in the table pass unchanged.
    static int getHostKey(int code);
    // A display name of a host key code; "" when it has none.
    static std::u16string getKeyText(int code);
};
