# Two entry points: `make play` builds and plays the embedded game,
# `make test` builds and passes the test suite (plain and sanitized).
.PHONY: play test bench deps build build-asan clean

deps:
	./scripts/install-deps.sh

build: deps
	cmake --preset default >/dev/null
	cmake --build --preset default

build-asan: deps
	cmake --preset asan >/dev/null
	cmake --build --preset asan

play: build
	./build/default/game/qdm-player $(ARGS)

test: build build-asan
	ctest --preset default
	ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 ctest --preset asan

bench: build
	./build/default/bench/qdm_bench
	./build/default/bench/qdm_swarm_bench
	./build/default/bench/qdm_picture_bench
	./build/default/bench/qdm_kinds_bench

clean:
	rm -rf build
