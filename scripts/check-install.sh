#!/usr/bin/env bash
# Checks the install rule of a built tree without installing anything:
#   scripts/check-install.sh [BUILD_DIR]   (default: build)
# With a scratch HOME it runs the README's `cmake --install BUILD_DIR` (every plug-in into
# ~/.vst of the HOME in force), a system install with a prefix (into <prefix>/lib/vst) and
# installs with a prefix inside the home (into ~/.vst), the home and prefix written in the ways
# that name the same folders differently, and checks that exactly the built plug-ins land there
# and nothing anywhere else. Every install is staged under a scratch DESTDIR, so even a
# broken rule writes nothing outside it. Last, the same for the real HOME says where
# `cmake --install` would put the plug-ins for the user running this.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
shown=${1:-build}
given=${1:-$root/build}
[[ -d $given ]] || {
    echo "check-install: no build directory $given" >&2
    exit 1
}
build=$(cd "$given" && pwd)
# Its real path, so that the folders below are written as an install resolves them.
scratch=$(cd "$(mktemp -d)" && pwd -P)
trap 'rm -rf "$scratch"' EXIT

fail() {
    echo "check-install: $*" >&2
    exit 1
}

shopt -s nullglob
plugins=("$build"/plugins/*.so)
((${#plugins[@]} > 0)) || fail "no plug-ins in $build/plugins; build first"
names=()
for plugin in "${plugins[@]}"; do names+=("$(basename "$plugin")"); done

# staged_install NAME HOME [cmake --install options...]: installs under $scratch/NAME as
# DESTDIR and prints the folder the plug-ins went to, as the install would have it without
# DESTDIR. Fails unless every built plug-in, unchanged, went to that one folder and nothing
# else was written.
staged_install() {
    local stage=$scratch/$1 home=$2
    shift 2
    mkdir -p "$stage"
    # From the scratch folder, so a relative build directory or prefix cannot reach the tree.
    local log
    log=$(cd "$scratch" && HOME=$home DESTDIR=$stage cmake --install "$build" "$@") ||
        fail "cmake --install $* failed"
    local first dir name
    first=$(sed -n 's/^-- \(Installing\|Up-to-date\): //p' <<<"$log" | head -n 1)
    dir=$(dirname "${first#"$stage"}")
    for name in "${names[@]}"; do
        cmp -s "$build/plugins/$name" "$stage$dir/$name" || fail "$name did not land in $dir"
    done
    local written expected
    written=$(cd "$stage" && find . -type f | sed 's|^\.||' | sort)
    expected=$(printf '%s\n' "${names[@]/#/$dir/}" | sort)
    [[ $written == "$expected" ]] || fail "the install wrote $(echo "$written" | paste -sd ' ')"
    echo "$dir"
}

# expect WHAT GOT WANTED
expect() {
    [[ $2 == "$3" ]] || fail "$1 installed into $2, not $3"
}

configured=$(sed -n 's/^QUELVAR_CONFIGURED_PREFIX:INTERNAL=//p' "$build/CMakeCache.txt")
home=$scratch/home
mkdir -p "$home/.local"
ln -s "$home" "$scratch/link"
# Each row: what it is | HOME | --prefix (none: the README's plain install) | where the
# plug-ins must go. A home is the same folder however it is written: through a symbolic link,
# with a trailing slash, before it exists; and a prefix lies inside it only by whole folder
# names. $scratch/new is never made.
cases="
the README's install|$home|none|$home/.vst
--prefix /usr/local|$home|/usr/local|/usr/local/lib/vst
a prefix inside the home|$home|$home/.local|$home/.vst
a prefix inside the home through a link|$home|$scratch/link/.local|$home/.vst
a prefix not made yet inside the home through a link|$home|$scratch/link/opt|$home/.vst
a home through a link|$scratch/link|$home/.local|$home/.vst
a home not made yet, with a trailing slash|$scratch/new/|none|$scratch/new/.vst
a prefix inside a home not made yet, with a trailing slash|$scratch/new/|$scratch/new/.local|$scratch/new/.vst
the home itself as the prefix, with a trailing slash|$home|$home/|$home/.vst
a prefix beside the home whose name starts with the home's|$scratch/al|$scratch/al2|$scratch/al2/lib/vst
the home's parent as the prefix|$home|$scratch|$scratch/lib/vst
"
n=0
while IFS='|' read -r what case_home prefix wanted; do
    [[ -n $what ]] || continue
    n=$((n + 1))
    if [[ $prefix == none ]]; then
        # A tree configured with a prefix has no plain install to check.
        [[ -z $configured ]] || continue
        got=$(staged_install "case$n" "$case_home")
    else
        got=$(staged_install "case$n" "$case_home" --prefix "$prefix")
    fi
    expect "$what (HOME=$case_home)" "$got" "$wanted"
done <<<"$cases"
[[ ! -e $scratch/new ]] || fail "an install made the home $scratch/new outside its DESTDIR"

real=$(staged_install real "${HOME:-}")
list=$(printf '%s\n' "${names[@]}" | sort | paste -sd ' ')
how="checked with a scratch home"
[[ -z $configured ]] || how="this tree was configured with the prefix $configured"
echo "check-install: cmake --install $shown would put ${#names[@]} plug-ins ($list) in $real;" \
    "with --prefix /usr/local they go to /usr/local/lib/vst ($how; nothing was installed)"
