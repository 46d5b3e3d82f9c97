// The lines of one fast loop named by a constant: every line holding an
// on-loop condition with that name, in line order, ended by an empty entry.
#pragma once

#include <string>
#include <vector>

class CEventGroup;

class CPosOnLoop {
public:
    static constexpr int STEP = 4;

    explicit CPosOnLoop(std::u16string name);

    // Appends the line; the list keeps its empty entry after the last line.
    void addOnLoop(CEventGroup* line);

    std::u16string m_name; // lower case
    std::vector<CEventGroup*> m_pointers;
    bool m_bOR = false;
};
