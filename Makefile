# Two entry points: `make play` builds the player alone and plays the
# embedded game, `make test` builds and passes the test suite (plain and
# sanitized) and fuzzes for a minute (a fixed seed, so the run repeats): half
# of it the whole runtime, a quarter each the loader alone and the
# input-script path; it ends with one verdict line per stage and the total
# (scripts/test-stages.sh). `make fuzz FUZZ_SECONDS=N FUZZ_JOBS=J
# FUZZ_TARGET=T` fuzzes one target (loader, load-only or script) for longer.
.PHONY: play test bench deps build build-asan build-fuzz fuzz clean

FUZZ_SECONDS ?= 60
FUZZ_JOBS ?= 1
FUZZ_TARGET ?= loader

deps:
	./scripts/install-deps.sh

build: deps
	cmake --preset default >/dev/null
	cmake --build --preset default

build-asan: deps
	cmake --preset asan >/dev/null
	cmake --build --preset asan

build-fuzz: deps
	cmake --preset fuzz >/dev/null
	cmake --build --preset fuzz

fuzz: build-fuzz
	FUZZ_TARGET=$(FUZZ_TARGET) ./fuzz/run.sh $(FUZZ_SECONDS) $(FUZZ_JOBS)

# Only the player and what it embeds: no tests, no benchmarks.
play: deps
	cmake --preset default >/dev/null
	cmake --build --preset default --target qdm-player
	./build/default/game/qdm-player $(ARGS)

test: build build-asan build-fuzz
	./scripts/test-stages.sh

bench: build
	./build/default/bench/qdm_bench
	./build/default/bench/qdm_swarm_bench
	./build/default/bench/qdm_picture_bench
	./build/default/bench/qdm_kinds_bench
	./build/default/bench/qdm_recording_bench

clean:
	rm -rf build
