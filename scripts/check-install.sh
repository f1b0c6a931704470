#!/usr/bin/env bash
# Checks the install rule of a built tree without installing anything:
#   scripts/check-install.sh [BUILD_DIR]   (default: build)
# With a scratch HOME it runs the README's `cmake --install BUILD_DIR` (every plug-in into
# ~/.vst of the HOME in force), a system install with a prefix (into <prefix>/lib/vst) and one
# with a prefix inside the home (into ~/.vst), and checks that exactly the built plug-ins land
# there and nothing anywhere else. Every install is staged under a scratch DESTDIR, so even a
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
scratch=$(mktemp -d)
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
mkdir -p "$home"
# Each install is an assignment of its own, so that its failure stops the script.
if [[ -z $configured ]]; then
    got=$(staged_install user "$home")
    expect "cmake --install" "$got" "$home/.vst"
fi
got=$(staged_install system "$home" --prefix /usr/local)
expect "--prefix /usr/local" "$got" /usr/local/lib/vst
got=$(staged_install inside "$home" --prefix "$home/.local")
expect "a prefix inside the home" "$got" "$home/.vst"

real=$(staged_install real "${HOME:-}")
list=$(printf '%s\n' "${names[@]}" | sort | paste -sd ' ')
how="checked with a scratch home"
[[ -z $configured ]] || how="this tree was configured with the prefix $configured"
echo "check-install: cmake --install $shown would put ${#names[@]} plug-ins ($list) in $real;" \
    "with --prefix /usr/local they go to /usr/local/lib/vst ($how; nothing was installed)"
