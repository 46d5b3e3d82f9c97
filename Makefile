# Two entry points: `make play` builds the player alone and plays the
# embedded game, `make test` builds and passes the test suite (plain,
# sanitized and, for the web page, in headless Chromium) and fuzzes for a
# minute (a fixed seed, so the run repeats): half of it the whole runtime, a
# quarter each the loader alone and the input-script path; it ends with one
# verdict line per stage and the total (scripts/test-stages.sh).
# `make fuzz FUZZ_SECONDS=N FUZZ_JOBS=J FUZZ_TARGET=T` fuzzes one target
# (loader, load-only or script) for longer.
.PHONY: play test bench deps build build-asan build-fuzz fuzz web web-test web-bench clean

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

# The player as a web page (build/web/qdm.html with qdm.js and qdm.wasm):
# emscripten over the runtime, with the data file made by the native tools.
# Debian's emscripten looks for its node modules on NODE_PATH; a user who
# may not write its cache of built libraries works on a copy in build/.
EMCACHE = /usr/share/emscripten/cache
EMENV = env NODE_PATH=/usr/share/nodejs$${NODE_PATH:+:$$NODE_PATH} $$([ -w $(EMCACHE) ] || echo EM_CACHE=$(CURDIR)/build/emcache)

web: build
	[ -w $(EMCACHE) ] || [ -d build/emcache ] || cp -r $(EMCACHE) build/emcache
	$(EMENV) emcmake cmake -S web -B build/web -DQDM_NATIVE_BUILD=$(CURDIR)/build/default >/dev/null
	$(EMENV) cmake --build build/web -j4

# The browser tests, in headless Chromium.
web-test: web
	cd web && node --test tests/*.test.mjs

# Frames per second in headless Chromium beside the native figure.
web-bench: web
	cd web && node tests/bench.mjs

# Only the player and what it embeds: no tests, no benchmarks.
play: deps
	cmake --preset default >/dev/null
	cmake --build --preset default --target qdm-player
	./build/default/game/qdm-player $(ARGS)

test: build build-asan build-fuzz web
	./scripts/test-stages.sh

bench: build
	./build/default/bench/qdm_bench
	./build/default/bench/qdm_swarm_bench
	./build/default/bench/qdm_picture_bench
	./build/default/bench/qdm_kinds_bench
	./build/default/bench/qdm_recording_bench

clean:
	rm -rf build
