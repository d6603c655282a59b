#!/bin/sh
# SPDX-License-Identifier: MIT
# tests/fuzz/run-fuzz.sh SECONDS: builds the RTF reader's libFuzzer target with clang-14,
# AddressSanitizer and UndefinedBehaviorSanitizer in build-fuzz/, and runs it for SECONDS
# seconds (60 when not given), seeded with the book's inflated chapters and the RTF fixtures.
# The corpus grows in build-fuzz/corpus; a crash, a timeout or running out of memory is
# written to build-fuzz/findings/ and ends the run with a failure: add that input to
# tests/fixtures/rtf/regressions/ as NAME.rtf, with the text it must show in NAME.txt.
# QAVELUND_BOOK_DIR chooses the book, as for the main build; FUZZ_JOBS runs that many
# fuzzing processes side by side; QAVELUND_SEEDS names a qavelund-seeds already built (the main
# build's, build/tests/qavelund-seeds), which is then not built here.
set -eu
seconds=${1:-60}
here=$(CDPATH= cd -- "$(dirname -- "$0")/../.." && pwd)
build="$here/build-fuzz"

CC=clang-14 CXX=clang++-14 cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DQAVELUND_FUZZ=ON ${QAVELUND_BOOK_DIR:+-DQAVELUND_BOOK_DIR="$QAVELUND_BOOK_DIR"} >/dev/null
seeds=${QAVELUND_SEEDS:-}
if [ -n "$seeds" ]; then
    cmake --build "$build" --target fuzz_rtf
else
    cmake --build "$build" --target fuzz_rtf qavelund-seeds
    seeds="$build/tests/qavelund-seeds"
fi

mkdir -p "$build/corpus" "$build/seeds" "$build/findings"
"$seeds" "$build/seeds"
find "$here/tests/fixtures/rtf" -type f -exec cp {} "$build/seeds/" \;

export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}"
jobs=${FUZZ_JOBS:-1}
fork=""
[ "$jobs" -gt 1 ] && fork="-fork=$jobs"
exec "$build/tests/fuzz/fuzz_rtf" $fork -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -max_len=262144 -dict="$here/tests/fuzz/rtf.dict" -artifact_prefix="$build/findings/" \
    "$build/corpus" "$build/seeds"
