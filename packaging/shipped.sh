# What an install from source and a release tarball hold besides the two
# programs, sourced by testing/install.sh and packaging/check-release.sh
# from the tree's top: shipped maps each installed path to the file of the
# tree it is, and shipped_list is every installed path, the programs' too,
# sorted. CMakeLists.txt's install rules install them; these checks hold
# the rules to this list.
# shellcheck shell=bash disable=SC2034 # read by the scripts that source this
doc=share/doc/namecode-revsum
declare -A shipped=([share/man/man1/namecode.1]=man/namecode.1 [share/man/man1/revsum.1]=man/revsum.1
    [$doc/README.md]=README.md [$doc/HACKING.md]=HACKING.md [$doc/LICENSE]=LICENSE
    [$doc/doc/large-inputs.md]=doc/large-inputs.md [$doc/bench/RESULTS.md]=bench/RESULTS.md
    [$doc/doc/design.md]=doc/design.md [$doc/doc/platforms.md]=doc/platforms.md
    [$doc/doc/testing.md]=doc/testing.md
    [$doc/bench/chart.svg]=bench/chart.svg)
for example in names.txt names.expected pairs.txt pairs.expected; do
    shipped[$doc/examples/$example]=examples/$example
done
unset example
shipped_list=$(printf '%s\n' bin/namecode bin/revsum "${!shipped[@]}" | sort)
