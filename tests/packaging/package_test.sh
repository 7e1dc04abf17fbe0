#!/usr/bin/env bash
# The Debian package as an operator meets it: installed with apt, the window started offscreen
# to its first frame, the versions, a read of the simulator through the installed tool with the
# settings the installed window wrote, then removed. The machine is left as it was found.
# package_test.sh BUILD_DIR VERSION
set -euo pipefail
build=$1
version=$2

skip() {
    echo "skipped: $*"
    exit 77
}
fail() {
    echo "FAILED: $*" >&2
    exit 1
}

[ "$(id -u)" -eq 0 ] || skip "installing a package needs root"
command -v apt-get >/dev/null || skip "no apt-get on this machine"
debs=("$build"/ro-zidave_"$version"_*.deb)
[ -f "${debs[0]}" ] || fail "no package in $build: build it with ./zidave.sh package"
deb=$(realpath "${debs[0]}")
if dpkg-query -W -f='${Status}' ro-zidave 2>/dev/null | grep -q 'install ok installed'; then
    skip "ro-zidave is installed on this machine already; the test does not replace it"
fi

work=$(mktemp -d)
sim_pid=
web_pid=
installed_packages() {
    dpkg-query -W -f='${db:Status-Abbrev} ${Package}\n' | awk '$1 == "ii" { print $2 }' | sort
}
packages_before=$(installed_packages)
user_before=$(getent passwd ro-zidave || true)
cleanup() {
    # The simulator's end status must not stop the cleanup under set -e.
    if [ -n "$sim_pid" ]; then
        kill "$sim_pid" 2>/dev/null || true
        wait "$sim_pid" 2>/dev/null || true
    fi
    if [ -n "$web_pid" ]; then
        kill "$web_pid" 2>/dev/null || true
        wait "$web_pid" 2>/dev/null || true
    fi
    DEBIAN_FRONTEND=noninteractive apt-get purge -y -qq ro-zidave >/dev/null 2>&1 || true
    # Whatever apt brought in for the package goes too.
    local added
    added=$(comm -13 <(echo "$packages_before") <(installed_packages))
    if [ -n "$added" ]; then
        # shellcheck disable=SC2086
        DEBIAN_FRONTEND=noninteractive apt-get purge -y -qq $added >/dev/null 2>&1 || true
    fi
    # The collector's user stays after a purge, as system users do; the test made it.
    if [ -z "$user_before" ] && getent passwd ro-zidave >/dev/null; then
        userdel ro-zidave >/dev/null 2>&1 || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT

recommends=$(dpkg-deb -f "$deb" Recommends)
[ "$recommends" = "bash-completion, qt6-translations-l10n" ] || fail "the package recommends: $recommends"

echo "== installing $(basename "$deb")"
DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "$deb" >"$work/apt.log" 2>&1 ||
    { cat "$work/apt.log"; fail "apt-get install"; }

for program in ro-zidave zidave-cli zidave-sim zidave-web; do
    [ "$(command -v "$program")" = "/usr/bin/$program" ] || fail "$program is not /usr/bin/$program"
    [ -f "/usr/share/man/man1/$program.1.gz" ] || fail "no man page for $program"
done
for file in /usr/share/applications/ro-zidave.desktop /usr/share/icons/hicolor/scalable/apps/ro-zidave.svg \
    /usr/share/icons/hicolor/48x48/apps/ro-zidave.png /usr/share/metainfo/ru.rozidave.RoZidave.metainfo.xml \
    /usr/share/bash-completion/completions/zidave-cli /usr/share/mime/packages/ro-zidave.xml \
    /usr/share/icons/hicolor/scalable/mimetypes/application-x-ro-zidave-archive.svg \
    /usr/share/ro-zidave/translations/zidave-cli_ru.qm /usr/share/ro-zidave/translations/zidave-cli_en.qm \
    /usr/share/ro-zidave/translations/zidave-sim_ru.qm; do
    [ -f "$file" ] || fail "$file is missing"
done
# The window's charts and history, opened on first use from the program's own folder.
multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH)
for module in zidave-charts zidave-history; do
    file="/usr/lib/$multiarch/ro-zidave/$module.so"
    [ -f "$file" ] || fail "$file is missing"
    if ldd "$file" | grep -q 'not found'; then
        fail "$file needs a library that the package does not bring"
    fi
done

# A home of its own, so nothing the programs write lands in root's.
mkdir -p "$work/home" "$work/runtime"
chmod 700 "$work/runtime"
run() {
    env -u ZIDAVE_COM1 -u ZIDAVE_COM2 -u ZIDAVE_COM3 -u ZIDAVE_COM4 -u DISPLAY -u WAYLAND_DISPLAY \
        HOME="$work/home" XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/runtime" \
        QT_QPA_PLATFORM=offscreen timeout 60 "$@"
}

echo "== versions"
for program in ro-zidave zidave-cli zidave-sim zidave-web; do
    [ "$(run "$program" --version)" = "$program $version" ] || fail "$program --version"
done

echo "== the window to its first frame"
run ro-zidave --quit-after-first-frame >"$work/window.log" 2>&1 || { cat "$work/window.log"; fail "ro-zidave"; }
config="$work/config/ro-zidave/Config.ini"
[ -f "$config" ] || fail "the window wrote no $config"
[ ! -e /usr/bin/Config.ini ] || fail "the window wrote /usr/bin/Config.ini"

echo "== a read of the simulator through the installed tool and the window's Config.ini"
run zidave-sim --scenario demo >"$work/sim.out" 2>"$work/sim.err" &
sim_pid=$!
for _ in $(seq 50); do
    [ -s "$work/sim.out" ] && break
    sleep 0.1
done
port=$(head -n 1 "$work/sim.out")
[ -n "$port" ] || { cat "$work/sim.err"; fail "the simulator did not start"; }
# COM1 (the window's default port) mapped to the simulator, as the port dialog keeps it.
printf 'COM1=%s\r\n' "$port" >>"$config"
run zidave-cli read --out "$work/demo.qv" || fail "zidave-cli read"
run zidave-cli settings "$work/demo.qv" | grep -q . || fail "zidave-cli settings of the read file"
[ ! -e /usr/bin/Config.ini ] || fail "the tool wrote /usr/bin/Config.ini"
echo "read $(stat -c %s "$work/demo.qv") bytes from $port"

echo "== the web view over a history of that read"
run zidave-cli import "$work/demo.qv" --device "ПС <b>1</b>" --db "$work/history.sqlite" ||
    fail "zidave-cli import"
# Started directly, not through run, so that the signal below reaches it and its own exit
# status is the one waited for.
HOME="$work/home" XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/runtime" \
    zidave-web --db "$work/history.sqlite" --port 0 >"$work/web.out" 2>"$work/web.err" &
web_pid=$!
for _ in $(seq 100); do
    [ -s "$work/web.out" ] && break
    sleep 0.1
done
web_port=$(sed -n 's|^http://127.0.0.1:\([0-9]*\)/$|\1|p' "$work/web.out")
[ -n "$web_port" ] || { cat "$work/web.err"; fail "zidave-web did not start"; }
# A plain HTTP/1.0 request through bash, so the test needs no client program.
get() {
    exec 3<>"/dev/tcp/127.0.0.1/$web_port"
    printf 'GET %s HTTP/1.0\r\nHost: 127.0.0.1\r\n\r\n' "$1" >&3
    cat <&3
    exec 3<&-
}
get / | grep -q 'ПС &lt;b&gt;1&lt;/b&gt;' || fail "the fleet page does not name the device"
# The dygraphs of the dependency, from its installed folder.
get /static/dygraph.js | head -n 1 | grep -q ' 200 ' || fail "no dygraphs from libjs-dygraphs"
kill "$web_pid"
wait "$web_pid" || fail "zidave-web did not end cleanly on SIGTERM"
web_pid=
unit=/lib/systemd/system/zidave-web.service
[ -f "$unit" ] || fail "$unit is missing"
if command -v systemd-analyze >/dev/null; then
    systemd-analyze verify "$unit" || fail "systemd-analyze verify $unit"
fi

echo "== the operator's language and the type of archive files"
usage=$(run env LC_ALL=ru_RU.UTF-8 zidave-cli help read) || fail "zidave-cli help read under ru_RU"
[[ $usage == "Использование: zidave-cli read"* ]] || fail "the installed tool under ru_RU says: ${usage%%$'\n'*}"
usage=$(run env LC_ALL=C.UTF-8 zidave-cli help read) || fail "zidave-cli help read under C"
[[ $usage == "Usage: zidave-cli read"* ]] || fail "the installed tool under C says: ${usage%%$'\n'*}"
if command -v xdg-mime >/dev/null && command -v mimetype >/dev/null; then
    type=$(run env XDG_DATA_HOME="$work/data" xdg-mime query filetype "$work/demo.qv")
    [ "$type" = application/x-ro-zidave-archive ] || fail "the installed type of a .qv is $type"
fi

echo "== completion"
completions=$(bash -c 'source /usr/share/bash-completion/completions/zidave-cli &&
    COMP_WORDS=(zidave-cli "") COMP_CWORD=1 && _zidave_cli && echo "${COMPREPLY[*]}"')
[[ " $completions " == *" read "* ]] || fail "completion offers: $completions"

echo "== the collector's service"
for unit in zidave-collect.service zidave-collect.timer; do
    [ -f "/lib/systemd/system/$unit" ] || fail "$unit is missing"
done
[ -f /usr/share/doc/ro-zidave/examples/fleet.ini ] || fail "no example fleet file"
getent passwd ro-zidave >/dev/null || fail "the package made no user ro-zidave"
id -nG ro-zidave | grep -qw dialout || fail "ro-zidave is not in the group dialout"
command -v systemd-analyze >/dev/null || fail "systemd-analyze is missing (Debian package systemd)"
systemd-analyze verify /lib/systemd/system/zidave-collect.service \
    /lib/systemd/system/zidave-collect.timer >"$work/verify.log" 2>&1 ||
    { cat "$work/verify.log"; fail "systemd-analyze verify"; }
# The example fleet file is one the collector takes.
run zidave-cli collect --fleet /usr/share/doc/ro-zidave/examples/fleet.ini --dry-run \
    --db "$work/history.sqlite" >"$work/collect.log" 2>&1 || { cat "$work/collect.log"; fail "collect --dry-run"; }
grep -q "ПС Южная: due" "$work/collect.log" || { cat "$work/collect.log"; fail "collect --dry-run said"; }

echo "== removing"
kill "$sim_pid"
wait "$sim_pid" 2>/dev/null || true
sim_pid=
DEBIAN_FRONTEND=noninteractive apt-get purge -y -qq ro-zidave >"$work/apt.log" 2>&1 ||
    { cat "$work/apt.log"; fail "apt-get purge"; }
for program in ro-zidave zidave-cli zidave-sim zidave-web; do
    [ ! -e "/usr/bin/$program" ] || fail "/usr/bin/$program is left after removal"
done
echo "package test passed"
