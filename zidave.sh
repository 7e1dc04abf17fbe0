#!/usr/bin/env bash
# Setup, build and test entry point of RO Zidave. Run ./zidave.sh help for the commands.
set -euo pipefail
cd "$(dirname "$0")"
ROOT=$(pwd)
JOBS=${ZIDAVE_JOBS:-$(nproc)}

# Debian packages the build, the tests, the demo and the screenshot need.
PACKAGES=(cmake ninja-build g++ clang-14 libclang-rt-14-dev libgtest-dev libgmock-dev
    libbenchmark-dev qt6-base-dev qt6-serialport-dev qt6-svg-dev qt6-charts-dev libgl-dev xvfb
    xauth locales fonts-dejavu-core poppler-utils
    scdoc dpkg-dev file lintian desktop-file-utils appstream strace qt6-translations-l10n
    qt6-l10n-tools qt6-tools-dev xdg-utils libfile-mimeinfo-perl shared-mime-info
    libqt6sql6-sqlite libqt6sql6-psql postgresql libsqlite3-dev libpq-dev
    pkg-config libtelnet-dev ser2net systemd clang-format-14 clang-tidy-14 shellcheck
    libcpp-httplib-dev libssl-dev libjs-dygraphs chromium)

deps() {
    local missing=()
    for p in "${PACKAGES[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
    done
    if ((${#missing[@]})); then
        if [ "$(id -u)" -ne 0 ]; then
            echo "Missing packages: ${missing[*]}" >&2
            echo "Run as root, or: sudo apt-get install -y ${missing[*]}" >&2
            exit 1
        fi
        echo "Installing: ${missing[*]}"
        apt-get update
        DEBIAN_FRONTEND=noninteractive apt-get install -y "${missing[@]}"
    fi
    # The tests check Russian and US regional formats.
    if ! locale -a 2>/dev/null | grep -qi '^ru_RU.utf8$' || ! locale -a 2>/dev/null | grep -qi '^en_US.utf8$'; then
        if [ "$(id -u)" -eq 0 ]; then
            sed -i -E 's/^# *(ru_RU.UTF-8 UTF-8|en_US.UTF-8 UTF-8)/\1/' /etc/locale.gen
            locale-gen >/dev/null
        fi
    fi
}

# configure DIR [cmake options...]
configure() {
    local dir=$1
    shift
    cmake -S "$ROOT" -B "$ROOT/$dir" -G Ninja "$@"
}

build() {
    configure build -DCMAKE_BUILD_TYPE=Release
    cmake --build build -j "$JOBS"
}

build_asan() {
    configure build-asan -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=clang++-14 \
        -DCMAKE_CXX_FLAGS=-O1 -DZIDAVE_SANITIZE=address -DZIDAVE_FUZZ=ON
    cmake --build build-asan -j "$JOBS"
}

build_tsan() {
    configure build-tsan -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=clang++-14 \
        -DCMAKE_CXX_FLAGS=-O1 -DZIDAVE_SANITIZE=thread -DZIDAVE_GUI=OFF
    cmake --build build-tsan -j "$JOBS"
}

# The Debian package: a build of its own for /usr with Debian's hardening flags, only the
# installed targets, then CPack and lintian. Leaves build-package/ro-zidave_VERSION_ARCH.deb.
build_package() {
    local -x DEB_BUILD_MAINT_OPTIONS=hardening=+all
    configure build-package -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
        -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON -DZIDAVE_BENCH=OFF \
        "-DCMAKE_CXX_FLAGS=$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)" \
        "-DCMAKE_EXE_LINKER_FLAGS=$(dpkg-buildflags --get LDFLAGS)" \
        "-DCMAKE_MODULE_LINKER_FLAGS=$(dpkg-buildflags --get LDFLAGS)"
    cmake --build build-package -j "$JOBS" --target ro-zidave zidave-charts zidave-history \
        zidave-cli zidave-sim zidave-web zidave_packaging_files
    rm -f build-package/ro-zidave_*.deb
    (cd build-package && cpack -G DEB >/dev/null)
    local deb
    deb=$(ls build-package/ro-zidave_*.deb)
    lintian --fail-on error,warning "$deb"
    echo "Built $deb"
}

sanitizer_env() {
    export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
    export LSAN_OPTIONS="suppressions=$ROOT/tests/sanitizers/lsan.supp:print_suppressions=0"
    export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
    export TSAN_OPTIONS="suppressions=$ROOT/tests/sanitizers/tsan.supp:halt_on_error=1:second_deadlock_stack=1"
}

run_ctest() {
    local dir=$1
    shift
    (cd "$dir" && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$JOBS" "$@")
}

# Every fuzz target for SECONDS each (CI: 60), from its seeds in the tree and those the build
# makes (the full-size archive); a finding fails the run and is kept in .fuzz-findings/.
fuzz_run() {
    local seconds=$1
    sanitizer_env
    local target
    for target in build-asan/fuzz/fuzz_*; do
        if [ ! -f "$target" ] || [ ! -x "$target" ]; then continue; fi
        local name corpus seeds=() folder
        name=$(basename "$target")
        corpus="$ROOT/.fuzz-corpus/$name"
        mkdir -p "$corpus" "$ROOT/.fuzz-findings"
        for folder in "$ROOT/fuzz/seeds/${name#fuzz_}" "$ROOT/build-asan/fuzz/seeds/${name#fuzz_}"; do
            [ -d "$folder" ] && seeds+=("$folder")
        done
        echo "== $name for ${seconds}s"
        "$target" -max_total_time="$seconds" -rss_limit_mb=2048 -print_final_stats=0 \
            -artifact_prefix="$ROOT/.fuzz-findings/$name-" "$corpus" "${seeds[@]}" 2>&1 | tail -n 2
    done
}

# The sources and scripts of the tree: tracked files in a clone, else what find sees.
tree_files() {
    if git -C "$ROOT" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
        git -C "$ROOT" ls-files -- "$@"
    else
        local pattern args=()
        for pattern in "$@"; do args+=(-o -path "./$pattern"); done
        (cd "$ROOT" && find . -path './build*' -prune -o \( -false "${args[@]}" \) -print | sed 's|^\./||')
    fi
}

# Every convention the machine can check, each finding named with its file and line; fails on
# any. clang-tidy reads compile_commands.json of build/ (configured here, nothing built).
check() {
    local findings=0 out
    out=$(mktemp)
    echo "== clang-format"
    tree_files '*.cpp' '*.h' | (cd "$ROOT" && xargs -r clang-format --dry-run --Werror) 2>"$out" || true
    grep -E '^[^ ]+:[0-9]+:[0-9]+: (warning|error):' "$out" | sed 's/ code should be clang-formatted.*//' || true
    findings=$((findings + $(grep -cE '^[^ ]+:[0-9]+:[0-9]+: (warning|error):' "$out" || true)))

    echo "== shellcheck"
    local scripts=()
    mapfile -t scripts < <(tree_files zidave.sh .ci/run '*.sh' packaging/completion/zidave-cli)
    (cd "$ROOT" && shellcheck -s bash -f gcc "${scripts[@]}") >"$out" 2>&1 || true
    cat "$out"
    findings=$((findings + $(grep -c ':[0-9]*:[0-9]*: ' "$out" || true)))

    echo "== include arrows"
    if ! bash "$ROOT/tests/layers/include_arrows.sh" "$ROOT" >"$out" 2>&1; then
        cat "$out"
        findings=$((findings + $(grep -c . "$out" || true)))
    fi

    echo "== clang-tidy"
    configure build -DCMAKE_BUILD_TYPE=Release -DCMAKE_EXPORT_COMPILE_COMMANDS=ON >/dev/null
    # The program's own folders: the tests, benchmarks and fuzz targets would treble the run's
    # time (gtest's and benchmark's headers) on a two-core machine for code no user runs.
    local folders='app|chart|cli|config|data|fleet|files|history|serial|sim|text|web'
    run-clang-tidy-14 -p "$ROOT/build" -j "$JOBS" -quiet "^$ROOT/($folders)/" >"$out" 2>&1 || true
    # One line a finding, without colours, paths from the root; a header's once.
    sed 's/\x1b\[[0-9;]*m//g' "$out" | grep -E '^/[^ ]+:[0-9]+:[0-9]+: (warning|error): ' |
        sed "s|^$ROOT/||; s|^build/exports/[a-z]*/||" | sort -u >"$out.found" || true
    cat "$out.found"
    findings=$((findings + $(grep -c . "$out.found" || true)))
    rm -f "$out" "$out.found"
    if ((findings)); then
        echo "check: $findings finding(s)" >&2
        return 1
    fi
    echo "check: clean"
}

cmd_test() {
    deps
    check
    build
    run_ctest build
    if [ "${1:-}" = quick ]; then
        echo "The release suite passed."
        return
    fi
    # The package is installed on this machine: after the suite, never beside it.
    build_package
    run_ctest build-package -L package
    build_asan
    sanitizer_env
    run_ctest build-asan
    build_tsan
    run_ctest build-tsan -L thread
    fuzz_run 60
    echo "All tests passed."
}

# The simulator on a pseudo-terminal and the window with COM1 wired to it; the simulator stops
# when the window closes.
cmd_demo() {
    if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
        echo "No display: run it under a virtual one, e.g. xvfb-run ./zidave.sh demo," >&2
        echo "or with a desktop session (DISPLAY or WAYLAND_DISPLAY set)." >&2
        exit 1
    fi
    deps
    build
    # Globals, not locals: the EXIT trap runs after this function has returned.
    DEMO_OUT=$(mktemp)
    build/sim/zidave-sim --scenario demo >"$DEMO_OUT" &
    DEMO_SIM_PID=$!
    trap 'kill "$DEMO_SIM_PID" 2>/dev/null; rm -f "$DEMO_OUT"' EXIT
    for _ in $(seq 50); do
        [ -s "$DEMO_OUT" ] && break
        sleep 0.1
    done
    local port
    port=$(head -n 1 "$DEMO_OUT")
    if [ -z "$port" ]; then
        echo "The simulator did not start." >&2
        exit 1
    fi
    echo "Simulated device on $port (COM1)."
    ZIDAVE_COM1="$port" build/app/ro-zidave
}

# screenshot FILE [CHARTS [FULL_HOUR]]: the window with the demo device's data, with a second
# name the chart window too, with a third the chart of a full archive zoomed to an hour, under
# Xvfb.
cmd_screenshot() {
    deps
    build
    LC_ALL=ru_RU.UTF-8 xvfb-run -a -s "-screen 0 1024x768x24" build/tests/app/zidave-screenshot "$@"
    echo "Wrote $*"
}

usage() {
    cat <<USAGE
Usage: ./zidave.sh COMMAND
  deps              install the Debian packages that are missing (as root)
  build             build the program, the tools and the tests into build/
  package           deps, then build-package/ro-zidave_VERSION_ARCH.deb, checked by lintian
  check             clang-format, shellcheck, the include arrows and clang-tidy over the
                    tree; each finding with its file and line, and a failure on any
  test              deps, check, build, then every test: plain, the package, ASan+UBSan,
                    TSan, fuzz
  test quick        deps, check, build, then the release suite only
  fuzz SECONDS      run every fuzz target for SECONDS each (after test or build-asan)
  demo              deps, build, then the window against the simulated device
  screenshot FILE [CHARTS [FULL_HOUR]]
                    deps, build, then a PNG of the window with the demo data (Xvfb), with
                    CHARTS one of the chart window, with FULL_HOUR one of a full archive's
                    chart zoomed to an hour
  help              this text
USAGE
}

case "${1:-help}" in
deps) deps ;;
build) deps && build ;;
package) deps && build_package ;;
check) deps && check ;;
test) cmd_test "${2:-}" ;;
fuzz)
    deps
    build_asan
    fuzz_run "${2:?seconds}"
    ;;
demo) cmd_demo ;;
screenshot) cmd_screenshot "${2:?file}" ${3:+"$3"} ;;
help | -h | --help) usage ;;
*)
    usage >&2
    exit 64
    ;;
esac
