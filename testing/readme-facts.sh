#!/bin/sh
# The facts that packaging/windows/README.txt repeats from the manual pages,
# held to them: each program's options (and its --help, given the programs),
# the exit statuses and the messages' forms, and the layout of a name's line.
# Usage: testing/readme-facts.sh SOURCE_DIR [NAMECODE REVSUM]
set -eu
src=$1
readme=$src/packaging/windows/README.txt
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

options=$(section "$readme" Options)
for program in namecode revsum; do
    page=$src/man/$program.1
    # Options: .TP then .B \-\-NAME in the page; in README.txt those for both
    # programs and those under "PROGRAM only".
    in_page=$(man_section "$page" OPTIONS | awk 'tp && /^\.B / { print $2 } { tp = $0 == ".TP" }' | sed 's/\\-/-/g')
    in_readme=$(printf '%s\n' "$options" | awk -v p="$program" '
        /^[A-Za-z]/ { on = /^Both programs/ || index($0, p " only") == 1 }
        on && /^  --/ { print $1 }')
    same "$program's options in README.txt and in man/$program.1" "$in_readme" "$in_page"
    if [ $# -ge 3 ]; then
        binary=$2
        [ $program = namecode ] || binary=$3
        in_help=$("$binary" --help | awk '/^  --/ { print $1 }')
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

[ "$failed" -eq 0 ] && echo "README.txt's facts are the manual pages'"
exit "$failed"
