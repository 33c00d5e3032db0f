#!/usr/bin/env bash
# Sets up the machine if needed, builds Palvexa and runs the whole test suite, then the short
# fuzz run (fuzz/run.sh ci, in build-fuzz/). Arguments go to ctest; FUZZ=0 leaves the fuzz run out.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
"$root/scripts/build.sh"
cd "$root/build"
QT_QPA_PLATFORM=offscreen ctest --output-on-failure --timeout 600 "$@"
if [ "${FUZZ:-1}" != 0 ]; then
    "$root/fuzz/run.sh" ci
fi
