#!/bin/sh
# What the documents quote of the programs is what the programs print, so that
# a change of a message, an option or the layout breaks this test:
# - every message the manual pages, README.md, doc/large-inputs.md,
#   packaging/windows/README.txt and debian/control quote ("namecode: ...",
#   "Try '...'", the first line of --version) is one that a run below prints,
#   a placeholder (italic in a page, a word in capitals in README.md) standing
#   for any text;
# - each page lists every message its program gives: every usage and
#   --strict message of the runs below matches one the page quotes;
# - every example with a prompt ("$ ") in the pages and in README.md's console
#   blocks gives the lines shown under it, and a tab in one shows as a gap
#   where the page is rendered;
# - every option quoted after a program's name is one it takes;
# - a page's SYNOPSIS is its program's usage line, its options are --help's in
#   its order, and the layout's figures (spaces, the field, the code's column)
#   are those of the lines namecode writes.
# Usage: testing/quotes.sh SOURCE_DIR NAMECODE REVSUM
set -eu
src=$(cd "$1" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/bin"
ln -s "$(cd "$(dirname "$2")" && pwd)/$(basename "$2")" "$work/bin/namecode"
ln -s "$(cd "$(dirname "$3")" && pwd)/$(basename "$3")" "$work/bin/revsum"
PATH=$work/bin:$PATH
export PATH
cd "$work"
failed=0
fail() {
    printf '%s\n' "$*"
    failed=1
}

# The messages of the runs: each program's standard error for every kind of
# usage error, the read and write errors and each --strict fault, and the
# first line of its --version. usage.PROGRAM and strict.PROGRAM keep the
# first lines of those kinds apart, for the lists the pages give.
: >printed
# runs KIND INPUT PROGRAM ARGS...: INPUT (printf's format) fed to the program;
# the first line of its standard error kept in KIND.PROGRAM too.
runs() {
    kind=$1 input=$2 program=$3
    shift 3
    # shellcheck disable=SC2059 # the input is a format
    printf -- "$input" | "$program" "$@" >/dev/null 2>err || true
    cat err >>printed
    head -n 1 err >>"$kind.$program"
}
for program in namecode revsum; do
    runs usage '' "$program" --bogus
    runs usage '' "$program" -x
    runs usage '' "$program" --=x
    runs usage '' "$program" --help=1
    runs usage '' "$program" names.txt
    "$program" --version | head -n 1 >>printed
    "$program" --help </dev/null >/dev/full 2>>printed || true
    "$program" </ >/dev/null 2>>printed || true
done
runs usage '' namecode -t-i
runs usage '' namecode --he
runs usage '' namecode --header --closing
for input in '' '1.5' '-1' '99999999999999999999' '1 1 S' '\357\273\277 1' '\001' '2 1 1 1'; do
    runs strict "$input" revsum --strict
done
runs strict '1 1 1' revsum --pairs --strict
runs strict '3\n24 1\n435 7S4\n9 8\n' revsum --strict

# Messages quoted that no run can give: a breach of the program's own checks
# (a bug), and memory refused to a huge operand.
unmade="revsum: internal error: *
revsum: operand too long: Cannot allocate memory"

# Placeholders are \001 in the quotes until they become globs.
ph=$(printf '\001')
# glob: each line of standard input as a shell pattern, placeholders any text.
glob() {
    sed 's/[][*?\\]/\\&/g' | sed "s/$ph/*/g"
}
# roff: a page's text with its escapes undone, as a reader sees it.
roff() {
    sed 's/\\-/-/g; s/\\(aq/'"'"'/g; s/\\&//g; s/\\f[BIRP]//g; s/\\e/\\/g'
}
# macro_text [PH]: the text of each font-changing macro line (.B, .RI, ...)
# of a page, its arguments joined as roff joins them; italic ones as PH,
# when given.
macro_text() {
    awk -v ph="${1-}" '
        /^\.(B|I|BR|RB|BI|IB|RI|IR) / {
            macro = substr($1, 2); rest = substr($0, length($1) + 2)
            n = 0
            while (rest != "") {
                sub(/^ +/, "", rest)
                if (rest == "") break
                if (substr(rest, 1, 1) == "\"") {
                    end = index(substr(rest, 2), "\""); if (end == 0) end = length(rest)
                    arg[++n] = substr(rest, 2, end - 1); rest = substr(rest, end + 2)
                } else if (length(macro) == 1) {
                    arg[++n] = rest; rest = ""
                } else {
                    end = index(rest, " "); if (end == 0) end = length(rest) + 1
                    arg[++n] = substr(rest, 1, end - 1); rest = substr(rest, end + 1)
                }
            }
            text = ""
            for (i = 1; i <= n; i++) {
                font = length(macro) == 1 ? macro : substr(macro, 2 - i % 2, 1)
                text = text (font == "I" && ph != "" ? ph : arg[i])
            }
            print text
        }' | roff
}
# roff_quotes PAGE: the page's macro lines that start with a program's name
# and a colon, italic arguments as placeholders.
roff_quotes() {
    macro_text "$ph" <"$1" | grep -E '^(namecode|revsum): ' | sed 's/[.,;]$//' || true
}
# md_quotes FILE: README.md's code spans outside its fenced blocks, and its
# double-quoted strings, that quote a message, words in capitals as
# placeholders.
md_quotes() {
    {
        # shellcheck disable=SC2016 # the backquotes are markdown's
        awk '/^```/ { fence = !fence; next } !fence' "$1" | tr '\n' ' ' | grep -o '`[^`]*`' |
            sed 's/^`//; s/`$//'
        grep -o '"[^"]*"' "$1" | sed 's/^"//; s/"$//'
    } | grep -E "^((namecode|revsum)(: | \(| [0-9])|Try ')" |
        sed -E "s/(^|[^A-Za-z'-])[A-Z]+([^A-Za-z'-]|$)/\1$ph\2/g; s/(^|[^A-Za-z'-])[A-Z]+([^A-Za-z'-]|$)/\1$ph\2/g" || true
}
# text_quotes FILE: the double-quoted strings of a plain text that quote a
# message.
text_quotes() {
    tr '\n' ' ' <"$1" | tr -s ' ' | grep -o '"[^"]*"' | sed 's/^"//; s/"$//' |
        grep -E "^((namecode|revsum)(: | \(| [0-9])|Try ')" || true
}
# matches PATTERN FILE: a line of FILE is matched by the glob PATTERN.
matches() {
    while IFS= read -r line; do
        # shellcheck disable=SC2254 # the pattern is a glob
        case $line in $1) return 0 ;; esac
    done <"$2"
    return 1
}

# Each quote is a message the programs print.
for doc in man/namecode.1 man/revsum.1 README.md doc/large-inputs.md packaging/windows/README.txt \
    debian/control; do
    case $doc in
    *.1) roff_quotes "$src/$doc" ;;
    *.md) md_quotes "$src/$doc" ;;
    *) text_quotes "$src/$doc" ;;
    esac >quotes
    while IFS= read -r quote; do
        pattern=$(printf '%s\n' "$quote" | glob)
        matches "$pattern" printed && continue
        printf '%s\n' "$unmade" | grep -qxF -- "$(printf '%s' "$quote" | tr "$ph" '*')" && continue
        fail "$doc quotes a message no program prints: $(printf '%s' "$quote" | tr "$ph" '*')"
    done <quotes
done

# Each page lists every usage and --strict message of its program.
for program in namecode revsum; do
    roff_quotes "$src/man/$program.1" | glob >listed
    for kind in usage strict; do
        [ -f "$kind.$program" ] || continue
        while IFS= read -r message; do
            found=0
            while IFS= read -r pattern; do
                # shellcheck disable=SC2254 # the pattern is a glob
                case $message in $pattern) found=1 && break ;; esac
            done <listed
            [ $found = 1 ] || fail "man/$program.1 lists no message like: $message"
        done <"$kind.$program"
    done
done

# The examples: each command after "$ " gives the lines under it, up to the
# next prompt or the block's end, its standard error among them; the last
# line may lack its line feed (a last sum has none).
# examples FILE FORMAT: the blocks, each line "$ COMMAND" or an output line,
# a block ended by a line "\001".
examples() {
    if [ "$2" = roff ]; then
        awk -v ph="$ph" '/^\.nf/ { on = 1; n = 0; next } /^\.fi/ { on = 0; print ph; next } on' "$1" | roff
    else
        awk -v ph="$ph" '/^```console/ { on = 1; next } on && /^```/ { on = 0; print ph; next } on' "$1"
    fi
}
check_example() {
    [ -n "$command" ] || return 0
    sh -c "$command" >got 2>&1 </dev/null || true
    [ -z "$(tail -c 1 got)" ] || echo >>got
    printf '%s' "$shown" >want
    cmp -s want got || fail "$doc: '$command' gives, against what it shows:
$(diff want got || true)"
    command=
}
for doc in man/namecode.1 man/revsum.1 README.md; do
    format=markdown
    case $doc in *.1) format=roff ;; esac
    command='' shown=''
    examples "$src/$doc" $format >blocks
    while IFS= read -r line; do
        case $line in
        "\$ "*)
            check_example
            command=${line#\$ } shown=
            ;;
        "$ph") check_example ;;
        *) [ -z "$command" ] || shown="$shown$line
" ;;
        esac
    done <blocks
done
# A tab in an example shows where the page is rendered as a gap of two spaces
# or more, apart from the single space between words.
for program in namecode revsum; do
    groff -man -Tascii -P-cbou "$src/man/$program.1" >rendered
    # The loops read files, not pipes, so that fail runs in this shell.
    examples "$src/man/$program.1" roff | grep "$(printf '\t')" >tabbed || true
    while IFS= read -r line; do
        pattern="*$(printf '%s' "$line" | sed 's/[][*?\\]/\\&/g; s/\t/  */g')"
        matches "$pattern" rendered ||
            fail "man/$program.1 renders '$(printf '%s' "$line" | sed 's/\t/<TAB>/g')' without a gap"
    done <tabbed
done

# Options quoted after a program's name are its own: each is taken before
# --version ("--" aside, which would make --version an operand).
options_after() {
    grep -oE "(^|[^a-z/-])(namecode|revsum)( +-[-a-z]*[a-z])+" | sed -E 's/^[^a-z]//' | sed 's/  */ /g'
}
for doc in man/namecode.1 man/revsum.1 README.md doc/large-inputs.md packaging/windows/README.txt \
    debian/control; do
    case $doc in *.1) roff <"$src/$doc" ;; *) cat "$src/$doc" ;; esac | options_after | sort -u >quoted
    while read -r program words; do
        for word in $words; do
            "$program" "$word" --version >/dev/null 2>&1 ||
                fail "$doc quotes '$program $word', which $program does not take"
        done
    done <quoted
done

for program in namecode revsum; do
    page=$src/man/$program.1
    # SYNOPSIS: the usage line of --help.
    usage=$("$program" --help | head -n 1 | sed 's/^Usage: //')
    synopsis=$(awk '/^\.SH / { on = $0 == ".SH SYNOPSIS"; next } on' "$page" | macro_text | tr '\n' ' ')
    [ "$synopsis" = "$usage " ] || fail "man/$program.1's SYNOPSIS ('$synopsis') is not the usage line ('$usage')"
    # OPTIONS: the tags after .TP, in the order of --help.
    in_page=$(awk '/^\.SH / { on = $0 == ".SH OPTIONS"; next } on && tp && /^\.BR? / { sub(/^\.BR? /, ""); print } { tp = $0 == ".TP" }' "$page" |
        roff | sed 's/"[^"]*"/ /g' | awk '{ $1 = $1; print }')
    in_help=$("$program" --help | awk '/^ +-/ { out = ""; for (i = 1; i <= NF && $i ~ /^-/; i++) { w = $i; sub(/,$/, "", w); out = out (i > 1 ? " " : "") w } print out }')
    [ "$in_page" = "$in_help" ] || fail "man/$program.1's options are not --help's, in its order:
$in_page
--- against ---
$in_help"
done

# The layout's figures, as namecode.1 words them, against the lines written.
number() {
    case $1 in
    nine) echo 9 ;;
    *[!0-9]* | '') echo 0 ;; # a wording this reads no number from fails below
    *) echo "$1" ;;
    esac
}
spaces() { printf "%$1s" ''; }
text=$(groff -man -Tascii -P-cbou -rHY=0 -rLL=3000n "$src/man/namecode.1" | tr '\n' ' ' | tr -s ' ')
figure() {
    printf '%s\n' "$text" | sed -n "s/.*$1.*/\1/p" | head -n 1
}
h1=$(number "$(figure 'The header is \([a-z0-9]*\) spaces, NAME')")
h2=$(number "$(figure 'The header is [a-z0-9]* spaces, NAME, \([0-9]*\) spaces and SOUNDEX CODE')")
c1=$(number "$(figure 'The closing line is \([a-z0-9]*\) spaces and END OF OUTPUT')")
indent=$(number "$(figure "Each name's line is \([a-z0-9]*\) spaces")")
field=$(number "$(figure "left-justified in a field of \([0-9]*\) columns")")
column=$(number "$(figure "code from column \([0-9]*\) (counted from 0)")")
[ "$(namecode --header)" = "$(spaces "$h1")NAME$(spaces "$h2")SOUNDEX CODE" ] ||
    fail "namecode.1's header ($h1 spaces, NAME, $h2 spaces) is not namecode --header's"
[ "$(namecode --closing)" = "$(spaces "$c1")END OF OUTPUT" ] ||
    fail "namecode.1's closing line ($c1 spaces) is not namecode --closing's"
if [ "$(printf 'A\n' | namecode --body)" != "$(spaces "$indent")A$(spaces $((field - 1)))A000" ] ||
    [ "$column" -ne $((indent + field)) ]; then
    fail "namecode.1's name line ($indent spaces, a field of $field, the code at $column) is not namecode's"
fi

[ "$failed" -eq 0 ] && echo "what the documents quote of the programs is what they print"
exit "$failed"
