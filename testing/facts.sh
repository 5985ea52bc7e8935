#!/bin/sh
# The facts that other files repeat from the manual pages, held to them: each
# program's options in packaging/windows/README.txt, in the Debian package's
# description and in its --help (given the programs); README.txt's exit
# statuses, message forms and layout of a name's line. And the pages
# themselves: their sections in the conventional order, and SEE ALSO naming
# every page they cite and every tool their examples run.
# Usage: testing/facts.sh SOURCE_DIR [NAMECODE REVSUM]
set -eu
src=$1
readme=$src/packaging/windows/README.txt
control=$src/debian/control
failed=0
fail() {
    echo "$*"
    failed=1
}
# same WHAT A B: A and B, lists one item a line, hold the same items.
same() {
    a=$(printf '%s\n' "$2" | sort -u)
    b=$(printf '%s\n' "$3" | sort -u)
    [ -n "$a" ] || fail "$1: none found"
    [ "$a" = "$b" ] || fail "$1 differ:
$a
--- against ---
$b"
}
# section FILE TITLE: the lines of README.txt's section TITLE (a title
# underlined with dashes), up to the next one.
section() {
    awk -v title="$2" '
        prev == title && /^-+$/ { on = 1; prev = ""; next }
        on && /^-+$/ { exit }
        on && prev != "" { print prev }
        { prev = $0 }
        END { if (on && prev != "") print prev }' "$1"
}
# man_section PAGE NAME: the roff lines of a manual page's section .SH NAME.
man_section() {
    awk -v name="$2" '/^\.SH / { on = $0 == ".SH " name; next } on' "$1"
}
# option_words: of lines that list options, one option a line: each word that
# starts with a dash, up to the first that does not ("-i, --ignore-case text"
# gives -i and --ignore-case).
option_words() {
    awk '{ for (i = 1; i <= NF && $i ~ /^-/; i++) { sub(/,$/, "", $i); print $i } }'
}

options=$(section "$readme" Options)
for program in namecode revsum; do
    page=$src/man/$program.1
    # Options: the tags after .TP in the page (".BR \-i ", " \-\-ignore\-case");
    # in README.txt those for both programs and those under "PROGRAM only".
    in_page=$(man_section "$page" OPTIONS | awk 'tp && /^\.BR? / { sub(/^\.BR? /, ""); print } { tp = $0 == ".TP" }' |
        sed 's/\\-/-/g; s/"[^"]*"//g' | option_words)
    in_readme=$(printf '%s\n' "$options" | awk -v p="$program" '
        /^[A-Za-z]/ { on = /^Both programs/ || index($0, p " only") == 1 }
        on && /^  -/' | option_words)
    same "$program's options in README.txt and in man/$program.1" "$in_readme" "$in_page"
    # The package's description: the paragraph that begins with the program's
    # name, each option a word of it.
    in_control=$(awk -v p="$program" '
        /^Description:/ { on = 1; first = 1; next }
        on && !/^ / { on = 0 }
        !on { next }
        $1 == "." { first = 1; next }
        first { para = $1; first = 0 }
        para == p' "$control" | tr ' ' '\n' | sed 's/^(//; s/[,.;:)]*$//' | grep -- '^-' || true)
    same "$program's options in debian/control's description and in man/$program.1" "$in_control" "$in_page"
    known_options="${known_options-}$in_page
"
    if [ $# -ge 3 ]; then
        binary=$2
        [ $program = namecode ] || binary=$3
        in_help=$("$binary" --help | awk '/^ +-/' | option_words)
        same "$program's options in its --help and in man/$program.1" "$in_help" "$in_page"
    fi

    # Exit statuses: .TP then .B N in the page, "  N   meaning" in README.txt.
    in_page=$(man_section "$page" "EXIT STATUS" | awk 'tp && /^\.B [0-9]+$/ { print $2 } { tp = $0 == ".TP" }')
    in_readme=$(section "$readme" "Exit status" | awk '/^  [0-9]+   / { print $1 }')
    same "exit statuses in README.txt and in man/$program.1" "$in_readme" "$in_page"
    # Each message README.txt quotes has a form the page gives: "PROGRAM: what: ".
    for form in $(grep -o "\"$program: [a-z ]*: " "$readme" | sed 's/^"//; s/ /_/g'); do
        grep -qF "$(printf '%s' "$form" | tr _ ' ')" "$page" ||
            fail "README.txt's message form '$(printf '%s' "$form" | tr _ ' ')' is not in man/$program.1"
    done
done

# A name's line: the indent in words and the field's width, as the page gives them.
layout() {
    tr '\n' ' ' <"$1" | tr -s ' ' |
        grep -o "[a-z]* spaces, the name left-justified in [a-z ]*[0-9]* columns" |
        sed 's/ spaces, the name left-justified in \([a-z ]*\)\([0-9]*\) columns/ \2/'
}
page_layout=$(layout "$src/man/namecode.1")
readme_layout=$(layout "$readme")
[ -n "$page_layout" ] && [ "$readme_layout" = "$page_layout" ] ||
    fail "a name's line in README.txt ('$readme_layout') and in man/namecode.1 ('$page_layout') differ"

# Nor does the rest of the description name an option neither page gives.
for word in $(awk '/^Description:/ { on = 1; next } on && !/^ / { exit } on' "$control" |
    tr ' ' '\n' | sed 's/^(//; s/[,.;:)]*$//' | grep -- '^-' | sort -u); do
    printf '%s' "$known_options" | grep -qxF -- "$word" ||
        fail "debian/control's description names $word, which neither manual page gives"
done

# The pages' sections, each in its place in the conventional order of
# man-pages(7); and SEE ALSO, in order of section and name, naming every page
# cited before it and every tool the pages run: in the examples (the lines
# after "$ " where a block has a prompt, else every line) and in bold quoted
# commands with a redirection or a pipe; a command starts a line or follows
# |, ; or {. printf only writes an example's input, and a page's own program
# is no tool to look up.
order="NAME SYNOPSIS CONFIGURATION DESCRIPTION OPTIONS EXIT_STATUS RETURN_VALUE ERRORS
ENVIRONMENT FILES VERSIONS ATTRIBUTES STANDARDS HISTORY NOTES CAVEATS BUGS EXAMPLES AUTHORS
REPORTING_BUGS COPYRIGHT SEE_ALSO"
for program in namecode revsum; do
    page=$src/man/$program.1
    misplaced=$(sed -n 's/^\.SH //p' "$page" | tr -d '"' | tr ' ' _ | awk -v order="$order" '
        BEGIN { n = split(order, known, /[ \n]+/); for (i = 1; i <= n; i++) rank[known[i]] = i }
        !($0 in rank) || rank[$0] <= last { print }
        $0 in rank { last = rank[$0] }')
    [ -z "$misplaced" ] || fail "man/$program.1: section out of order or unknown: $misplaced"

    see_also=$(man_section "$page" "SEE ALSO" | grep -o '^\.BR [^ ]* ([0-9])' | sed 's/^\.BR //; s/ //')
    sorted=$(printf '%s\n' "$see_also" | sed 's/\(.*\)(\(.\))/\2 \1/' | sort -k1,1n -k2 |
        sed 's/^\(.\) \(.*\)/\2(\1)/')
    [ "$see_also" = "$sorted" ] || fail "man/$program.1: SEE ALSO is not in order of section and name:
$see_also"
    cited=$(awk '/^\.SH "?SEE ALSO/ { exit } /^\.BR [^ ]* \([0-9]\)/ { print $2 "(" substr($3, 2, 1) ")" }' "$page")
    run=$(awk '
        /^\.nf/ { block = 1; n = 0; prompt = 0; next }
        /^\.fi/ {
            for (i = 1; i <= n; i++)
                if (!prompt || sub(/^\$ /, "", line[i])) print line[i]
            block = 0; next
        }
        block { line[++n] = $0; if ($0 ~ /^\$ /) prompt = 1; next }
        /^\.BR? "[^"]*[<|][^"]*"/ { split($0, q, "\""); print q[2] }' "$page" |
        sed 's/\\-/-/g' | tr '|;{' '\n\n\n' | awk '$1 != "" && $1 !~ /^[}<>]/ { print $1 "(1)" }' |
        grep -v -e '^printf(1)$' -e "^$program(1)\$" || true)
    for tool in $(printf '%s\n' "$cited" "$run" | sort -u); do
        printf '%s\n' "$see_also" | grep -qxF "$tool" ||
            fail "man/$program.1 cites or runs $tool, which its SEE ALSO does not name"
    done
done

[ "$failed" -eq 0 ] && echo "the facts repeated from the manual pages are theirs, and the pages are in order"
exit "$failed"
