#!/usr/bin/env bash
# Installs what is missing, builds, and then runs the program (run) or every test (test).
set -euo pipefail
cd "$(dirname "$0")"

packages=(build-essential cmake ninja-build pkg-config qt6-base-dev qt6-translations-l10n libsqlite3-dev
          libcurl4-openssl-dev libgtest-dev libbenchmark-dev fonts-noto-cjk unicode-data
          clang libclang-rt-14-dev python3)

install_missing() {
    local missing=()
    for p in "${packages[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
    if ((${#missing[@]})); then
        local sudo=""
        [ "$(id -u)" -eq 0 ] || sudo="sudo"
        $sudo apt-get update -qq
        DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
    fi
}

build() {  # build DIR [cmake options...]
    local dir=$1
    shift
    cmake -S . -B "$dir" -G Ninja "$@" >/dev/null
    cmake --build "$dir"
}

jobs=$(nproc)

case "${1:-}" in
    run)
        install_missing
        build build
        exec ./build/run/qelvar-tool
        ;;
    test)
        install_missing
        export QT_QPA_PLATFORM=offscreen
        build build -DQELVAR_WERROR=ON
        (cd build && ctest --output-on-failure -j "$jobs")
        # The same tests again under AddressSanitizer and UndefinedBehaviorSanitizer.
        build build-asan -DQELVAR_SANITIZE=ON -DQELVAR_BENCH=OFF -DQELVAR_WERROR=ON
        (cd build-asan && ASAN_OPTIONS=detect_leaks=0 ctest --output-on-failure -j "$jobs")
        if [ -x tests/fuzz/run_picture_list_fuzz.sh ]; then
            tests/fuzz/run_picture_list_fuzz.sh
        fi
        ;;
    *)
        echo "usage: bash dev.sh run | bash dev.sh test" >&2
        exit 2
        ;;
esac
