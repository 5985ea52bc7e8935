#!/usr/bin/env bash
# Checks that every document shipped under DIR names only files that are
# shipped with it: each relative link of each Markdown file (*.md, or *.md.gz
# as the Debian package compresses them) names a file there, from the
# document's own folder (a link to a heading of its own, or to the web, names
# none), and each file or folder that a README.txt lists under "What is in
# this folder" is there. A document that links nothing fails too: its links
# were not found. Shared by check-deb.sh, check-release.sh and check-zip.sh.
# With DOCs (paths in DIR), only those are checked.
# Usage: packaging/check-links.sh DIR [DOC...]
set -euo pipefail
dir=${1:?usage: packaging/check-links.sh DIR [DOC...]}
shift
# documents: the DOCs given, else every document under DIR.
documents() {
    if [ $# -gt 0 ]; then
        local doc
        for doc; do printf '%s/%s\0' "$dir" "$doc"; done
    else
        find "$dir" -type f \( -name '*.md' -o -name '*.md.gz' -o -name README.txt \) -print0 | sort -z
    fi
}
status=0 checked=0
while IFS= read -r -d '' text; do
    case $text in
    *.gz) links=$(zcat "$text" | grep -o '\]([^)]*)' | sed 's/^](//; s/)$//; s/#.*//' || true) ;;
    *.md) links=$(grep -o '\]([^)]*)' "$text" | sed 's/^](//; s/)$//; s/#.*//' || true) ;;
    *) # The names that start the list's lines (two spaces in), before their
        # descriptions, under the heading; a folder ends in a backslash.
        links=$(sed 's/\r$//' "$text" | awk '
            /^What is in this folder$/ { on = 1; next }
            on == 1 && /^-+$/ { on = 2; next }
            on == 2 && NF == 0 { if (seen) exit; next }
            on == 2 && /^  [^ ]/ { seen = 1; sub(/^ +/, ""); sub(/   .*/, ""); n = split($0, f, ", ")
                                   for (i = 1; i <= n; i++) print f[i] }' | sed 's|[\]|/|g' || true) ;;
    esac
    links=$(grep -v -e '^$' -e '^[a-z]*:' <<<"$links" | sort -u || true)
    [ -n "$links" ] || { echo "check-links.sh: ${text#"$dir"/} links to no file"; status=1; continue; }
    for link in $links; do
        [ -e "$(dirname "$text")/$link" ] ||
            { echo "check-links.sh: ${text#"$dir"/} links to $link, which is not shipped beside it"; status=1; }
    done
    echo "${text#"$dir"/}: $(tr '\n' ' ' <<<"$links")"
    checked=$((checked + 1))
done < <(documents "$@")
[ "$checked" -gt 0 ] || [ "$status" -ne 0 ] || { echo "check-links.sh: no document in $dir"; exit 1; }
exit $status
