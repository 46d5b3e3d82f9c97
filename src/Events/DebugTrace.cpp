/*
 * Hands lines to one program-wide sink, or to stderr while that sink is empty; nested ScopedSinks
 * must end in reverse order, as each puts back the sink it replaced.
 */
#include "Events/DebugTrace.h"

#include <cstdio>
#include <string>
#include <utility>

namespace debugtrace {

namespace {

Sink& currentSink() {
    static Sink sink;
    return sink;
}

} // namespace

void write(std::string_view line) {
    if (const Sink& sink = currentSink()) {
        sink(line);
        return;
    }
    std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
}

ScopedSink::ScopedSink(Sink sink) : previous_(std::exchange(currentSink(), std::move(sink))) {}

ScopedSink::~ScopedSink() {
    currentSink() = std::move(previous_);
}

} // namespace debugtrace
