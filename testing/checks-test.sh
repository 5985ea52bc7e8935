#!/bin/sh
# Holds testing/quotes.sh and testing/facts.sh to what they are for: each
# passes on the documents as they are, and fails, saying what is wrong, on a
# copy of them with one fact made wrong: a message quoted or left out, an
# example's output, the synopsis, a figure of the layout, an option, an exit
# status, a message's form, a section's name, a tool that SEE ALSO must name.
# Usage: testing/checks-test.sh SOURCE_DIR NAMECODE REVSUM
set -eu
src=$(cd "$1" && pwd)
namecode=$2
revsum=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0

# checked CHECK FILE EDIT SAID: testing/CHECK.sh on a copy of the documents
# it reads, FILE changed there by the sed script EDIT, fails and says SAID
# (a line's fixed text); with no FILE, it passes.
checked() {
    rm -rf "$work/tree"
    mkdir -p "$work/tree/packaging" "$work/tree/debian"
    cp -R "$src/man" "$src/doc" "$src/README.md" "$work/tree/"
    cp -R "$src/packaging/windows" "$work/tree/packaging/"
    cp "$src/debian/control" "$work/tree/debian/"
    if [ -n "$2" ]; then
        sed "$3" "$src/$2" >"$work/tree/$2"
        if cmp -s "$src/$2" "$work/tree/$2"; then
            echo "FAIL: '$3' changes nothing in $2"
            failed=1
            return
        fi
    fi
    status=0
    sh "$src/testing/$1.sh" "$work/tree" "$namecode" "$revsum" >"$work/said" 2>&1 || status=$?
    if [ -z "$2" ]; then
        [ "$status" -eq 0 ] && return
        echo "FAIL: $1.sh fails on the documents as they are:"
    else
        [ "$status" -ne 0 ] && grep -qF -- "$4" "$work/said" && return
        echo "FAIL: $1.sh, $2 changed by '$3': status $status, and not '$4' in what it said:"
    fi
    cat "$work/said"
    failed=1
}

# The cases, one a line: CHECK|FILE|EDIT|SAID, as checked takes them.
while IFS='|' read -r check file edit said; do
    checked "$check" "$file" "$edit" "$said"
done <<'CASES'
quotes|||
facts|||
quotes|packaging/windows/README.txt|s/namecode: unrecognized option/namecode: unknown option/|packaging/windows/README.txt quotes a message no program prints: namecode: unknown option '--bogus'
quotes|man/namecode.1|/^\.B namecode: only one of/d|man/namecode.1 lists no message like: namecode: only one of --body, --header, --closing and --tsv may be given
quotes|man/namecode.1|s/^\( *ROBERT *\)R163$/\1R164/|man/namecode.1: 'printf 'ROBERT TYMCZAK\n' | namecode' gives, against what it shows:
quotes|man/namecode.1|s/" NAMES$/" FILE/|man/namecode.1's SYNOPSIS ('namecode [OPTION]... < FILE ') is not the usage line ('namecode [OPTION]... < NAMES')
quotes|man/namecode.1|s/from column 34/from column 35/|namecode.1's name line (9 spaces, a field of 25, the code at 35) is not namecode's
quotes|packaging/windows/README.txt|s/(namecode --ign,/(namecode --igx,/|packaging/windows/README.txt quotes 'namecode --igx', which namecode does not take
quotes|man/namecode.1|s/^\.B \\-\\-closing$/.B \\-\\-close/|man/namecode.1's options are not --help's, in its order:
facts|packaging/windows/README.txt|/^  --closing /d|namecode's options in README.txt and in man/namecode.1 differ:
facts|packaging/windows/README.txt|/^  2   a usage error/d|exit statuses in README.txt and in man/namecode.1 differ:
facts|packaging/windows/README.txt|s/"namecode: write error: No space/"namecode: output error: No space/|README.txt's message form 'namecode: output error: ' is not in man/namecode.1
facts|packaging/windows/README.txt|s/left-justified in 25 columns/left-justified in 24 columns/|a name's line in README.txt ('nine 24') and in man/namecode.1 ('nine 25') differ
facts|debian/control|s/--body, --header and --closing,/--body, --bodies, --header and --closing,/|debian/control's description names --bodies, which neither manual page gives
facts|man/revsum.1|s/^\.SH EXIT STATUS$/.SH EXIT CODES/|man/revsum.1: section out of order or unknown: EXIT_CODES
facts|man/namecode.1|/^\.BR parallel (1),$/d|man/namecode.1 cites or runs parallel(1), which its SEE ALSO does not name
CASES

[ "$failed" -eq 0 ] && echo "the documents' checks pass on them, and fail on each fact made wrong"
exit "$failed"
