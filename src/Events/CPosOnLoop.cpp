/*
 * Keeps a null entry at the end of the line list from construction on, so an empty loop still has
 * its end mark.
 */
#include "Events/CPosOnLoop.h"

#include <utility>

CPosOnLoop::CPosOnLoop(std::u16string name) : m_name(std::move(name)) {
    m_pointers.reserve(2);
    m_pointers.push_back(nullptr);
}

void CPosOnLoop::addOnLoop(CEventGroup* line) {
    if (m_pointers.size() == m_pointers.capacity()) m_pointers.reserve(m_pointers.capacity() + STEP);
    m_pointers.back() = line;
    m_pointers.push_back(nullptr);
}
