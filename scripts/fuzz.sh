#!/usr/bin/env bash
# Builds the fuzzers with clang in build-fuzz and runs each for SECONDS (default 60) on its
# corpus, printing the executions and the result per fuzzer. The seeds come from the normal
# build (built first, in build/), a crash's input is kept in build-fuzz/crashes/, and the
# script fails when any fuzzer found something. Fuzzers run side by side, one per processor
# (QUILMAR_FUZZ_JOBS sets another number).
set -euo pipefail

readonly SOURCE_DIR="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
readonly SEED_BUILD_DIR="$SOURCE_DIR/build"
readonly FUZZ_DIR="$SOURCE_DIR/build-fuzz"
readonly CRASH_DIR="$FUZZ_DIR/crashes"
readonly SECONDS_PER_FUZZER="${1:-60}"
readonly JOBS="${QUILMAR_FUZZ_JOBS:-$(nproc)}"

if ! [[ "$SECONDS_PER_FUZZER" =~ ^[1-9][0-9]*$ ]] || [ "$#" -gt 1 ]; then
    echo "Usage: $0 [SECONDS]" >&2
    exit 2
fi
if ! [[ "$JOBS" =~ ^[1-9][0-9]*$ ]]; then
    echo "QUILMAR_FUZZ_JOBS must be a positive number" >&2
    exit 2
fi

# The normal build makes the sample tests, the themes and quilmar-tool the seeds come from;
# its own settings (QUILMAR_BUILD_DIR, QUILMAR_CMAKE_ARGS) are not this script's.
env -u QUILMAR_BUILD_DIR -u QUILMAR_CMAKE_ARGS -u QUILMAR_REGISTRY \
    bash "$SOURCE_DIR/scripts/quilmar.sh" build

cmake -S "$SOURCE_DIR" -B "$FUZZ_DIR" -G Ninja -DQUILMAR_FUZZ=ON \
    -DCMAKE_CXX_COMPILER=clang++ -DQUILMAR_SEED_BUILD_DIR="$SEED_BUILD_DIR" \
    ${QUILMAR_FUZZ_CMAKE_ARGS:-}
mapfile -t fuzzers <"$FUZZ_DIR/fuzzers.txt"
cmake --build "$FUZZ_DIR" --target "${fuzzers[@]}"

# The parsers allocate for every line: recording each allocation's stack and holding 256 MB of
# freed memory back would slow the fuzzers tenfold. A kept input replays with the full report
# when run with the default options: build-fuzz/fuzz/<fuzzer> <input>.
export ASAN_OPTIONS="${QUILMAR_FUZZ_ASAN_OPTIONS:-malloc_context_size=0:quarantine_size_mb=16}"
export UBSAN_OPTIONS="print_stacktrace=1"

mkdir -p "$CRASH_DIR" "$FUZZ_DIR/logs"
# Attachments and settings files are written on every input: a folder in memory keeps the
# disk's syncs from setting the pace.
scratch_base=/dev/shm
if ! [ -d "$scratch_base" ] || ! [ -w "$scratch_base" ]; then
    scratch_base="${TMPDIR:-/tmp}"
fi
scratch="$(mktemp -d "$scratch_base/quilmar-fuzz.XXXXXX")"
trap 'rm -rf "$scratch"' EXIT

# Runs one fuzzer on its working corpus (the seeds copied in, the corpus kept and grown under
# build-fuzz) and writes its lines of the summary to build-fuzz/logs/<fuzzer>.summary; fails
# when it found something.
run_fuzzer() {
    local name="$1"
    local corpus="$FUZZ_DIR/corpus/$name"
    local log="$FUZZ_DIR/logs/$name.log"
    local summary="$FUZZ_DIR/logs/$name.summary"
    mkdir -p "$corpus"
    cp -r "$FUZZ_DIR/seeds/$name/." "$corpus/"
    local status=0
    TMPDIR="$scratch" "$FUZZ_DIR/fuzz/$name" "$corpus" -max_total_time="$SECONDS_PER_FUZZER" \
        -timeout=10 -print_final_stats=1 -artifact_prefix="$CRASH_DIR/$name-" >"$log" 2>&1 ||
        status=$?
    local executions
    executions="$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)"
    if [ "$status" -eq 0 ]; then
        printf '%-20s %12s executions  no crash\n' "$name" "${executions:-?}" >"$summary"
        return 0
    fi
    {
        printf '%-20s %12s executions  FOUND A FAULT (exit %s), see %s\n' "$name" \
            "${executions:-?}" "$status" "$log"
        grep -a -m 1 -E 'Property broken|ERROR: |runtime error' "$log" | sed 's/^/    /' || true
        grep -a 'Test unit written to' "$log" | sed 's/^/    /' || true
    } >"$summary"
    return 1
}

echo "== Fuzzing each target for $SECONDS_PER_FUZZER s, $JOBS at a time =="
rm -f "$FUZZ_DIR"/logs/*.summary
failed=0
running=0
# Waits for whichever fuzzer ends first and notes whether it found something.
wait_for_one() {
    wait -n || failed=1
    running=$((running - 1))
}
for name in "${fuzzers[@]}"; do
    if [ "$running" -ge "$JOBS" ]; then
        wait_for_one
    fi
    run_fuzzer "$name" &
    running=$((running + 1))
done
while [ "$running" -gt 0 ]; do
    wait_for_one
done
for name in "${fuzzers[@]}"; do
    cat "$FUZZ_DIR/logs/$name.summary"
done
if [ "$failed" -ne 0 ]; then
    echo "Inputs that made a fuzzer fail are kept in $CRASH_DIR" >&2
fi
exit "$failed"
