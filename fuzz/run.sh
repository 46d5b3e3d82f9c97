#!/bin/sh
# Runs the loader's fuzz target for SECONDS (default 60) on JOBS processes
# (default 1); further arguments go to the fuzzer. Build it first with `cmake --preset fuzz && cmake --build
# --preset fuzz` (make fuzz does both). New inputs go to build/fuzz/corpus,
# findings to build/fuzz/artifacts; the exit status is not 0 after a finding.
set -eu
cd "$(dirname "$0")/.."
seconds=${1:-60}
jobs=${2:-1}
[ $# -ge 2 ] && shift 2 || shift $#
extra="$*"
bin=${FUZZ_BIN:-build/fuzz/fuzz/qdm_fuzz_loader}
corpus=build/fuzz/corpus
artifacts=build/fuzz/artifacts
mkdir -p "$corpus" "$artifacts"
export LSAN_OPTIONS="suppressions=$(pwd)/scripts/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
set -- -max_len=65536 -dict=fuzz/loader.dict -timeout=10 -rss_limit_mb=2048 -malloc_limit_mb=2048 \
  -max_total_time="$seconds" -artifact_prefix="$artifacts/" -print_final_stats=1
if [ "$jobs" -gt 1 ]; then set -- "$@" -fork="$jobs"; fi
# shellcheck disable=SC2086
set -- "$@" $extra
# The seeds and the kept regression files start every run.
exec "$bin" "$@" "$corpus" build/fuzz/fuzz/seeds tests/Regressions
