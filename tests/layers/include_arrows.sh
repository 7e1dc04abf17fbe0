#!/usr/bin/env bash
# include_arrows.sh ROOT: fails, naming each file and line, when a source folder includes a
# header of a folder that it may not depend on. The arrows: app and cli may use chart, fleet,
# history, config, data, serial and files; web uses chart, fleet, history, config, data, serial
# and files; fleet uses history, config, data, serial and files; chart and history use data,
# serial and files;
# config and data use serial and files; serial, files and sim use none of ours but the loader
# of their texts' translations (translations), which uses none; cli and sim share the rules of
# text, which uses none.
set -euo pipefail
root=${1:?usage: include_arrows.sh ROOT}

declare -A allowed=(
    [app]="chart history config data serial files translations"
    [cli]="chart fleet history config data serial files translations text"
    [web]="chart fleet history config data serial files"
    [fleet]="history config data serial files"
    [chart]="data serial files"
    [history]="data serial files"
    [config]="serial files"
    [data]="serial files"
    [serial]=""
    [files]=""
    [sim]="translations text"
    [translations]=""
    [text]=""
)

status=0
for folder in "${!allowed[@]}"; do
    [ -d "$root/$folder" ] || continue
    while IFS= read -r -d '' file; do
        line_number=0
        while IFS= read -r line; do
            line_number=$((line_number + 1))
            [[ $line =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*\"([^\"]+)\" ]] || continue
            header=${BASH_REMATCH[1]}
            relative=${file#"$root"/}
            if [[ $header == ../* ]]; then
                echo "$relative:$line_number: includes \"$header\": name another folder's header as folder/Header.h"
                status=1
                continue
            fi
            [[ $header == */* ]] || continue
            target=${header%%/*}
            [[ -v allowed[$target] ]] || continue
            [ "$target" = "$folder" ] && continue
            if [[ " ${allowed[$folder]} " != *" $target "* ]]; then
                echo "$relative:$line_number: includes \"$header\", but $folder/ may use only: ${allowed[$folder]:-none of ours}"
                status=1
            fi
        done <"$file"
    done < <(find "$root/$folder" -type f \( -name '*.h' -o -name '*.cpp' \) -print0)
done
exit $status
