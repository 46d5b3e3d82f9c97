// The debug output of the event machinery: the makers write a line for
// every code the program carries no class for. Lines go to stderr, like the
// host's debug output, unless a sink is set (tests read them).
#pragma once

#include <functional>
#include <string_view>

namespace debugtrace {

using Sink = std::function<void(std::string_view)>;

void write(std::string_view line);

// Sends the lines to sink while it lives, then restores the previous sink.
class ScopedSink {
public:
    explicit ScopedSink(Sink sink);
    ~ScopedSink();
    ScopedSink(const ScopedSink&) = delete;
    ScopedSink& operator=(const ScopedSink&) = delete;

private:
    Sink previous_;
};

} // namespace debugtrace
