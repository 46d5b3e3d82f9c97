#!/bin/sh
# The test stages of `make test`: the suite plain, the web page's tests in
# headless Chromium, the suite under ASan and UBSan, and a minute of fuzzing (a fixed seed, so the run repeats): half of
# it the whole runtime, a quarter each the loader alone and the input-script
# path. Each stage's output goes to build/test-logs/STAGE.log (each fuzz
# target's to fuzz-TARGET.log); a stage that fails shows the end of its log.
# The last lines are one verdict per stage and the total; the exit status is
# 1 when any stage failed.
set -u
cd "$(dirname "$0")/.."
logs=build/test-logs
mkdir -p "$logs"
verdicts=""
failed=0
total=0

# stage NAME PATTERN COMMAND...: runs COMMAND; PATTERN picks the line of its
# log that the verdict quotes.
stage() {
    name=$1 pattern=$2
    shift 2
    log="$logs/$name.log"
    total=$((total + 1))
    echo "== $name (output in $log)"
    if "$@" >"$log" 2>&1; then
        result=passed
    else
        result=FAILED
        failed=$((failed + 1))
        tail -n 40 "$log"
    fi
    summary=$(grep -E "$pattern" "$log" | paste -s -d ';' - | sed 's/;/; /g')
    verdicts="$verdicts$(printf '%-11s %s: %s (%s)' "$name" "$result" "${summary:-no summary line}" "$log")
"
}

stage plain 'tests passed' ctest --preset default
stage web '^# (pass|fail) ' sh -c 'cd web && node --test tests/*.test.mjs'
stage sanitizers 'tests passed' env LSAN_OPTIONS="suppressions=$(pwd)/scripts/lsan.supp" \
    ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
    UBSAN_OPTIONS=halt_on_error=1:abort_on_error=1:print_stacktrace=1 ctest --preset asan
# Every target runs, also after one has found something; one line each.
fuzz_targets() {
    status=0
    for spec in loader:30 load-only:15 script:15; do
        target=${spec%%:*} seconds=${spec##*:}
        targetLog="$logs/fuzz-$target.log"
        if FUZZ_TARGET=$target ./fuzz/run.sh "$seconds" 1 -seed=1 >"$targetLog" 2>&1; then
            result=passed
        else
            result=FAILED
            status=1
            tail -n 40 "$targetLog"
        fi
        runs=$(sed -n 's/^Done \([0-9]*\) runs.*/\1 runs/p' "$targetLog" | tail -n 1)
        echo "$target $result, ${runs:-no run count}"
    done
    return $status
}
stage fuzz '^(loader|load-only|script) (passed|FAILED), ' fuzz_targets

printf '%s' "$verdicts"
if [ "$failed" -eq 0 ]; then
    echo "total       passed: $total of $total stages"
else
    echo "total       FAILED: $failed of $total stages failed"
    exit 1
fi
