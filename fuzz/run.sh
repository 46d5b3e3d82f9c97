#!/bin/sh
# Runs a fuzz target for SECONDS (default 60) on JOBS processes (default 1);
# further arguments go to the fuzzer. FUZZ_TARGET picks the target: loader
# (the whole runtime, the default), load-only (the loader alone) or script
# (the whole runtime with an input script). Build them first with
# `cmake --preset fuzz && cmake --build --preset fuzz` (make fuzz does both).
# New inputs go to build/fuzz/corpus/TARGET, findings to
# build/fuzz/artifacts/TARGET; the exit status is not 0 after a finding.
#
# Limits: an input of at most 64 KiB has no business allocating 256 MiB at
# once or keeping 512 MiB resident, so either is a finding.
set -eu
cd "$(dirname "$0")/.."
seconds=${1:-60}
jobs=${2:-1}
[ $# -ge 2 ] && shift 2 || shift $#
extra="$*"
target=${FUZZ_TARGET:-loader}
case "$target" in
  loader) name=qdm_fuzz_loader; seeds="build/fuzz/fuzz/seeds tests/Regressions" ;;
  load-only) name=qdm_fuzz_load_only; seeds="build/fuzz/fuzz/seeds tests/Regressions" ;;
  script) name=qdm_fuzz_script; seeds="build/fuzz/fuzz/script-seeds build/fuzz/fuzz/seeds" ;;
  *) echo "fuzz/run.sh: FUZZ_TARGET is loader, load-only or script, not $target" >&2; exit 2 ;;
esac
bin=${FUZZ_BIN:-build/fuzz/fuzz/$name}
corpus=build/fuzz/corpus/$target
artifacts=build/fuzz/artifacts/$target
mkdir -p "$corpus" "$artifacts"
dict=fuzz/loader.dict
if [ "$target" = script ]; then
  # One dictionary a run: the data file's words and the script's.
  dict=build/fuzz/script-and-loader.dict
  cat fuzz/loader.dict fuzz/script.dict > "$dict"
fi
export LSAN_OPTIONS="suppressions=$(pwd)/scripts/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
# A smaller quarantine keeps freed memory from counting against the
# resident limit.
export ASAN_OPTIONS="quarantine_size_mb=32${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
set -- -max_len=65536 -dict="$dict" -timeout=10 -rss_limit_mb=512 -malloc_limit_mb=256 \
  -max_total_time="$seconds" -artifact_prefix="$artifacts/" -print_final_stats=1
if [ "$jobs" -gt 1 ]; then set -- "$@" -fork="$jobs"; fi
# shellcheck disable=SC2086
set -- "$@" $extra
# The seeds and the kept regression files start every run.
# shellcheck disable=SC2086
exec "$bin" "$@" "$corpus" $seeds
