#!/usr/bin/env bash
# Builds the libFuzzer target for picture_at in a build directory of its own and runs it for a
# bounded time; exits non-zero when the fuzzer finds a crash. Skips where clang++ is absent.
#   PICTURE_LIST_FUZZ_SECONDS  run time (default 20)
#   PICTURE_LIST_FUZZ_DIR      build and corpus directory (default build-fuzz/picture_list)
set -euo pipefail

if ! command -v clang++ >/dev/null 2>&1; then
    echo "picture list fuzzing skipped: clang++ not found"
    exit 0
fi

root=$(cd "$(dirname "$0")/../.." && pwd)
out=${PICTURE_LIST_FUZZ_DIR:-$root/build-fuzz/picture_list}
seconds=${PICTURE_LIST_FUZZ_SECONDS:-20}
mkdir -p "$out/corpus" "$out/seeds"

read -r -a qt <<<"$(pkg-config --cflags --libs Qt6Gui Qt6Core)"
common=(-std=c++20 -fPIC -g -O1 "-I$root/platform/core" "${qt[@]}")
sources=("$root/platform/core/picture_list.cpp" "$root/platform/core/picture_list.h" "$0"
         "$root/tests/fuzz/picture_list_fuzz.cpp" "$root/tests/fuzz/make_picture_list_seeds.cpp")

# Rebuild only when a source is newer than the binaries, to keep repeated runs short.
stale=0
for f in "${sources[@]}"; do
    for bin in "$out/picture_list_fuzz" "$out/make_picture_list_seeds"; do
        [[ -x $bin && ! $f -nt $bin ]] || stale=1
    done
done
if ((stale)); then
    echo "building picture list fuzzer in $out"
    clang++ -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
        "$root/tests/fuzz/picture_list_fuzz.cpp" "$root/platform/core/picture_list.cpp" \
        "${common[@]}" -o "$out/picture_list_fuzz"
    clang++ "$root/tests/fuzz/make_picture_list_seeds.cpp" "$root/platform/core/picture_list.cpp" \
        "${common[@]}" -o "$out/make_picture_list_seeds"
fi

"$out/make_picture_list_seeds" "$out/seeds"
# New inputs go to corpus/, which later runs start from; crashes are saved in $out.
"$out/picture_list_fuzz" -max_total_time="$seconds" -max_len=4096 -timeout=10 \
    -rss_limit_mb=2048 -artifact_prefix="$out/" "$out/corpus" "$out/seeds"
