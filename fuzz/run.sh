#!/usr/bin/env bash
# Builds the libFuzzer targets into build-fuzz/ (clang, coverage + address + undefined
# behaviour sanitizers) and runs each for SECONDS (default 60), starting from our seed corpus
# in fuzz/corpus/<target>/ and the inputs that once failed, fuzz/regressions/<target>/.
# Exits non-zero when any target finds a crash or a hang (leaks at exit are the toolkit's
# and fontconfig's, so leak checking is off); the input that did it is in
# build-fuzz/artifacts/<target>/ (copy it into fuzz/regressions/<target>/ once fixed).
#   fuzz/run.sh [SECONDS] [TARGET...]
#   fuzz/run.sh ci     the suite's short run: a fixed seed and a fixed number of inputs per
#                      target, so that it finds the same as it did when it was last changed
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
seconds="${1:-60}"
shift || true
ci=0
if [ "$seconds" = ci ]; then
    ci=1
    seconds=0
fi
# Inputs per target in the suite's run: each about 10 to 20 seconds on one core.
declare -A ci_runs=([fuzz_picture_bmp]=20000 [fuzz_picture_ico]=20000 [fuzz_picture_wmf]=200
                    [fuzz_picture_emf]=200 [fuzz_bank_source]=20000 [fuzz_filter]=50000
                    [fuzz_settings]=2000 [fuzz_table]=5000)
build="$root/build-fuzz"
all=(fuzz_picture_bmp fuzz_picture_ico fuzz_picture_wmf fuzz_picture_emf
     fuzz_bank_source fuzz_filter fuzz_settings fuzz_table)
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=("${all[@]}")

launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_COMPILER=clang++ -DPALVEXA_FUZZ=ON "${launcher[@]}" >/dev/null
cmake --build "$build" --target palvexa_fuzzers palvexa-metafile -- -j"$(nproc)"

export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0:allocator_may_return_null=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
failed=()
for t in "${targets[@]}"; do
    corpus="$build/corpus/$t"
    artifacts="$build/artifacts/$t"
    mkdir -p "$corpus" "$artifacts"
    seeds=("$root/fuzz/corpus/$t")
    [ -d "$root/fuzz/regressions/$t" ] && seeds+=("$root/fuzz/regressions/$t")
    # Inputs that once failed must pass as they are, before any fuzzing.
    if [ -d "$root/fuzz/regressions/$t" ] && ls "$root/fuzz/regressions/$t"/* >/dev/null 2>&1; then
        if ! "$build/fuzz/$t" -timeout=10 "$root/fuzz/regressions/$t"/* >"$artifacts/regressions.log" 2>&1; then
            echo "$t: a regression input fails again (see $artifacts/regressions.log)"
            failed+=("$t")
            continue
        fi
    fi
    if [ "$ci" = 1 ]; then
        limit=(-seed=1 -runs="${ci_runs[$t]}")
        # Only our seeds: what earlier runs added to the working corpus would change the run.
        rm -rf "$corpus" && mkdir -p "$corpus"
        echo "== $t: ${ci_runs[$t]} inputs"
    else
        limit=(-max_total_time="$seconds")
        echo "== $t: ${seconds}s"
    fi
    if "$build/fuzz/$t" "${limit[@]}" -timeout=10 -rss_limit_mb=2560 \
        -artifact_prefix="$artifacts/" -print_final_stats=1 "$corpus" "${seeds[@]}" \
        >"$artifacts/run.log" 2>&1; then
        grep -E "stat::number_of_executed_units|Done" "$artifacts/run.log" | tr '\n' ' '
        echo
    else
        echo "$t: FAILED (log: $artifacts/run.log)"
        tail -40 "$artifacts/run.log"
        failed+=("$t")
    fi
done
if [ ${#failed[@]} -gt 0 ]; then
    echo "fuzzing found faults in: ${failed[*]}"
    exit 1
fi
echo "fuzzing: ${#targets[@]} targets, no fault found"
