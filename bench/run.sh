#!/usr/bin/env bash
# Builds the benchmarks (Release, in build-bench/) and runs them, then prints every figure with
# its goal. Figures are medians; ratios are taken side by side in one run.
#   first_exam_bench: a fresh process, click on Practice Exam A to the name dialog shown.
#   launch_bench: All Questions on the delivered bank, name dialog's OK to item 1 laid out.
#   review_report_bench: the printed review of a 350-item graded exam, read and rendered to PDF.
#   view_bench: Next Item on a typical item to the view laid out, median over 1000 moves.
#   store_bench: reading Q_EXAM_N=3 out of the encrypted bank against bare plain SQLite; its
#     arguments are this script's: question counts, and --runs=N (default: 2000 100000, 5 runs).
#   builder_bench: open + close of a 100,000-question bank, and BuildShuffledSet + InitAnswerSheet
#     against one INSERT ... SELECT; its arguments come from BUILDER_ARGS: a question count
#     (default 100000), --runs=N (default 3), --fresh (the bank is kept in
#     build-bench/bench/builder-bench-<count>/ between runs).
#   click_bench: a click on a choice, committed to the exam set's file, median over 1000 clicks.
#   import_bench: 10,000 questions imported into the user question set per format (read + one-
#     transaction append), and the Test Sampler's item tree over them (rebuild, page scroll).
#   startup_bench: the program and a bare window of the same size started by turns on an Xvfb
#     display, process start to the first map of the top-level window; STARTUP_RUNS runs of each
#     (default 15). Needs xvfb-run (Debian package xvfb); skipped without it.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cmake -S "$root" -B "$root/build-bench" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
targets=(palvexa palvexa_bank_data palvexa_empty_tables store_bench view_bench launch_bench builder_bench
    first_exam_bench bare_window import_bench click_bench review_report_bench)
if pkg-config --exists xcb; then
    targets+=(startup_bench)
fi
cmake --build "$root/build-bench" -j2 --target "${targets[@]}"
cd "$root/build-bench"
log="$(mktemp)"
home="$(mktemp -d)"
trap 'rm -rf "$log" "$home"' EXIT
# A desktop session has a session bus. Without one, every Qt program that names its controls for
# screen readers launches a bus of its own at start (dbus-launch), a wait of several ms that
# comes and goes and that a bare window never pays; so the X benchmarks get a session bus.
session=()
if command -v dbus-run-session >/dev/null; then
    session=(dbus-run-session --)
else
    echo "no dbus-run-session (Debian package dbus): start-up is timed without a session bus"
fi
xvfb() { HOME="$home" xvfb-run -a -s "-screen 0 1280x1024x24" "${session[@]}" "$@"; }
{
    if command -v xvfb-run >/dev/null && [ -x bench/startup_bench ]; then
        xvfb ./bench/startup_bench ./bin/palvexa ./bench/bare_window --runs="${STARTUP_RUNS:-15}"
        echo
        xvfb ./bench/first_exam_bench
    else
        echo "start-up and first-exam benchmarks skipped: they need xvfb-run and libxcb"
        HOME="$home" QT_QPA_PLATFORM=offscreen ./bench/first_exam_bench
    fi
    echo
    ./bench/view_bench
    echo
    ./bench/click_bench
    echo
    ./bench/launch_bench
    echo
    ./bench/review_report_bench
    echo
    ./bench/store_bench "$@"
    echo
    ./bench/import_bench
    echo
    # shellcheck disable=SC2086
    ./bench/builder_bench ${BUILDER_ARGS:-}
} 2>&1 | tee "$log"
echo
echo "Figures (medians) and goals:"
grep '^FIGURE ' "$log" | sed 's/^FIGURE /  /'
