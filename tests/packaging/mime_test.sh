#!/usr/bin/env bash
# mime_test.sh SOURCE_ROOT: a desktop finds the type of an archive file (*.qv) and opens it with
# the window, as the package installs them; in a private XDG_DATA_HOME, never the system's.
set -euo pipefail
root=${1:?usage: mime_test.sh SOURCE_ROOT}
skip() {
    echo "skipped: $1"
    exit 77
}
for tool in xdg-mime mimetype update-mime-database update-desktop-database; do
    command -v "$tool" >/dev/null || skip "$tool is not installed"
done

data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
mkdir -p "$data/mime/packages" "$data/applications"
cp "$root/packaging/mime/ro-zidave.xml" "$data/mime/packages/"
cp "$root/packaging/ro-zidave.desktop" "$data/applications/"
export XDG_DATA_HOME=$data
update-mime-database "$data/mime"
update-desktop-database "$data/applications"
status=0

for name in today.qv "Подстанция 3.qv" OLD.QV; do
    printf 'not even an archive' >"$data/$name"
    type=$(xdg-mime query filetype "$data/$name")
    if [ "$type" != application/x-ro-zidave-archive ]; then
        echo "FAIL: $name is of type '$type'"
        status=1
    fi
done

handler=$(xdg-mime query default application/x-ro-zidave-archive)
if [ "$handler" != ro-zidave.desktop ]; then
    echo "FAIL: archives open with '$handler', not ro-zidave.desktop"
    status=1
fi
# The file manager hands the file over as one argument.
if ! grep -qx 'Exec=ro-zidave %f' "$root/packaging/ro-zidave.desktop"; then
    echo "FAIL: the desktop entry does not pass the file (%f) to ro-zidave"
    status=1
fi
# The type's icon is the one the package installs under the name the type gives.
icon=$(sed -n 's/.*<icon name="\([^"]*\)".*/\1/p' "$root/packaging/mime/ro-zidave.xml")
if ! grep -q "ZIDAVE_ARCHIVE_ICON $icon)" "$root/packaging/CMakeLists.txt"; then
    echo "FAIL: the type names the icon '$icon', which the package does not install"
    status=1
fi
[ $status -eq 0 ] && echo "ok: *.qv is application/x-ro-zidave-archive and opens with ro-zidave"
exit $status
