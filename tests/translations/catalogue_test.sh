#!/usr/bin/env bash
# catalogue_test.sh LUPDATE ROOT SOURCE_LISTS: fails, naming each text, when a text marked in
# the sources is missing from its catalogue or has no translation there. For every
# CATALOGUE.sources in SOURCE_LISTS, lupdate (with the options in CATALOGUE.options) brings a
# copy of ROOT/translations/CATALOGUE.ts up to date with those sources; a text it had to add,
# or one left without its translation, is marked unfinished in the copy. A program file that
# marks texts but is in no list fails too: its texts would reach no catalogue.
set -euo pipefail
usage="usage: catalogue_test.sh LUPDATE ROOT SOURCE_LISTS"
lupdate=${1:?$usage}
root=${2:?$usage}
lists=${3:?$usage}
catalogues=$root/translations

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The source of every message whose translation is unfinished or empty, one a line.
untranslated() {
    perl -0777 -ne '
        while (m{<message[^>]*>(.*?)</message>}gs) {
            my $message = $1;
            my ($source) = $message =~ m{<source>(.*?)</source>}s;
            my ($translation) = $message =~ m{(<translation[^>]*>.*?</translation>|<translation[^>]*/>)}s;
            my $text = $translation // "";
            $text =~ s{<[^>]*>}{}g;
            next unless $translation =~ m{type="unfinished"} || $text =~ m{^\s*$}
                || $translation =~ m{<numerusform>\s*</numerusform>};
            $source =~ s{\n}{\\n}g;
            print "$source\n";
        }' "$1"
}

# The program's files that mark a text for a catalogue.
marking_files() {
    find "$root" -mindepth 2 -type f \( -name '*.cpp' -o -name '*.h' \) \
        -not -path "$root/tests/*" -not -path "$root/bench/*" -not -path "$root/fuzz/*" \
        -not -path "$root/build*" -not -path "$root/.*" \
        -exec grep -lE '\bText::tr\(|QT_TRANSLATE_NOOP|ZIDAVE_SIM_TEXT|QCoreApplication::translate\(' {} +
}

status=0
cat "$lists"/*.sources >"$work/listed"
while IFS= read -r file; do
    if ! grep -qxF "$file" "$work/listed"; then
        echo "FAIL: ${file#"$root"/} marks texts but is in no catalogue's sources" \
            "(translations/CMakeLists.txt)"
        status=1
    fi
done < <(marking_files)

checked=0
for list in "$lists"/*.sources; do
    name=$(basename "$list" .sources)
    catalogue=$catalogues/$name.ts
    if [ ! -e "$catalogue" ]; then
        echo "FAIL: there is no catalogue $catalogue for $list"
        status=1
        continue
    fi
    copy=$work/$name.ts
    cp "$catalogue" "$copy"
    mapfile -t options <"$lists/$name.options"
    if ! "$lupdate" -silent "${options[@]}" "@$list" -ts "$copy" >"$work/lupdate.log" 2>&1; then
        cat "$work/lupdate.log"
        echo "FAIL: lupdate could not bring $name.ts up to date"
        exit 1
    fi
    while IFS= read -r text; do
        echo "FAIL: $name.ts: no translation of \"$text\""
        status=1
    done < <(untranslated "$copy")
    checked=$((checked + 1))
done
if [ "$checked" -eq 0 ]; then
    echo "FAIL: no catalogue was checked (no CATALOGUE.sources in $lists)"
    exit 1
fi
[ "$status" -eq 0 ] && echo "ok: every marked text of $checked catalogue(s) is translated"
exit $status
