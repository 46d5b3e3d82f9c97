# Two entry points: `make play` builds and plays the embedded game,
# `make test` builds and passes the test suite (plain and sanitized) and
# fuzzes for a minute (a fixed seed, so the run repeats): half of it the whole
# runtime, a quarter each the loader alone and the input-script path.
# `make fuzz FUZZ_SECONDS=N FUZZ_JOBS=J FUZZ_TARGET=T` fuzzes one target
# (loader, load-only or script) for longer.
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

play: build
	./build/default/game/qdm-player $(ARGS)

test: build build-asan build-fuzz
	ctest --preset default
	LSAN_OPTIONS=suppressions=$(CURDIR)/scripts/lsan.supp ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=halt_on_error=1:abort_on_error=1:print_stacktrace=1 ctest --preset asan
	FUZZ_TARGET=loader ./fuzz/run.sh 30 1 -seed=1
	FUZZ_TARGET=load-only ./fuzz/run.sh 15 1 -seed=1
	FUZZ_TARGET=script ./fuzz/run.sh 15 1 -seed=1

bench: build
	./build/default/bench/qdm_bench
	./build/default/bench/qdm_swarm_bench
	./build/default/bench/qdm_picture_bench
	./build/default/bench/qdm_kinds_bench
	./build/default/bench/qdm_recording_bench

clean:
	rm -rf build
