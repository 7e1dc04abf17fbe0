#!/usr/bin/env bash
# The tree keeps its arrows, and the check does see a wrong include.
set -euo pipefail
here=$(dirname "$0")
root=${1:?usage: include_arrows_test.sh ROOT}

if ! "$here/include_arrows.sh" "$root"; then
    echo "FAIL: the tree includes against the arrows (above)"
    exit 1
fi

copy=$(mktemp -d)
trap 'rm -rf "$copy"' EXIT
cp -r "$root/sim" "$root/data" "$copy"/
echo '#include "data/ByteOrder.h"' >>"$copy/sim/ReplyBlock.cpp"
if output=$("$here/include_arrows.sh" "$copy"); then
    echo "FAIL: a simulator file that includes data/ passed the check"
    exit 1
fi
if [[ $output != *"sim/ReplyBlock.cpp:"*'"data/ByteOrder.h"'* ]]; then
    echo "FAIL: the check did not name the file and the header: $output"
    exit 1
fi
echo "ok: $output"
