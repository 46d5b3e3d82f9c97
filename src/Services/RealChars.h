// Shortest text of a double that reads back as the same double, as
// std::to_chars writes it. Standard libraries without the floating-point
// overloads (the WebAssembly one) get the same text from printf, trying
// more digits until the text reads back.
#pragma once

#include <string>

namespace realchars {

// Fixed or scientific, whichever is shorter (fixed on a tie).
std::string shortest(double d);
// d.ddde+XX with the fewest digits.
std::string shortestScientific(double d);

// The printf forms, which the functions above use where std::to_chars has
// no double overload; kept callable so they can be held against it.
std::string shortestByPrintf(double d);
std::string shortestScientificByPrintf(double d);

} // namespace realchars
