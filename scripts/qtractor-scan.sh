#!/usr/bin/env bash
# Checks that a real host lists every built plug-in correctly: feeds each .so to Qtractor's
# plug-in scanner and compares the line it prints (name, audio I/O, parameter count, unique
# id) with what the plug-in must report. Without Qtractor the check is skipped: it says so and
# exits 77, which CTest reports as "Skipped", not "Passed".
#
# usage: scripts/qtractor-scan.sh [PLUGIN_DIR]   (default: $QUELVAR_BUILD/plugins, build/plugins)
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
plugin_dir=${1:-${QUELVAR_BUILD:-$root/build}/plugins}

scanner=${QTRACTOR_PLUGIN_SCAN:-}
if [[ -z $scanner ]] && command -v dpkg >/dev/null 2>&1; then
    scanner=$(dpkg -L qtractor 2>/dev/null | grep '/qtractor_plugin_scan$' | head -n 1 || true)
fi
if [[ -z $scanner || ! -x $scanner ]]; then
    echo "qtractor-scan: skipped: qtractor_plugin_scan is not installed (scripts/install-deps.sh --with-qtractor)"
    exit 77
fi

# Name, unique id and parameter count each of our effects must show: the tests' identity
# table, one effect to a line, e.g.   {"Brasquel", "Brasquel v1.5", 0x2D2D2F24, 2, 16},
declare -A expected_name expected_id expected_params
identity='^ *\{"([A-Za-z]+)", "([^"]+)", (0x[0-9A-Fa-f]+), ([0-9]+), [0-9]+\},'
while IFS= read -r row; do
    [[ $row =~ $identity ]] || continue
    expected_name[${BASH_REMATCH[1]}]=${BASH_REMATCH[2]}
    expected_id[${BASH_REMATCH[1]}]=${BASH_REMATCH[3],,}
    expected_params[${BASH_REMATCH[1]}]=${BASH_REMATCH[4]}
done <"$root/tests/support/identities.h"
if ((${#expected_id[@]} == 0)); then
    echo "qtractor-scan: no identities read from tests/support/identities.h"
    exit 1
fi

shopt -s nullglob
plugins=("$plugin_dir"/*.so)
if ((${#plugins[@]} == 0)); then
    echo "qtractor-scan: no plug-ins in $plugin_dir; nothing to check"
    exit 0
fi

# The scanner reads "VST:/path" lines and prints, per plug-in it could load, one line
#   VST|<name>|<audio in>:<audio out>|<midi in>:<midi out>|<params in>:<params out>|<flags>|<path>|<index>|<unique id>
listing=$(printf 'VST:%s\n' "${plugins[@]}" | timeout 120 "$scanner" 2>/dev/null || true)

failures=0
fail() {
    echo "qtractor-scan: FAIL $1"
    failures=$((failures + 1))
}

for plugin in "${plugins[@]}"; do
    product=$(basename "$plugin" .so)
    line=$(grep -F "|$plugin|" <<<"$listing" | head -n 1 || true)
    if [[ -z $line ]]; then
        fail "$product: not listed by the scanner"
        continue
    fi
    IFS='|' read -r kind name audio _midi params _flags _path _index id <<<"$line"
    [[ $kind == VST ]] || fail "$product: listed as $kind"
    [[ $name == "${expected_name[$product]:-$product v1.5}" ]] || fail "$product: name '$name'"
    [[ $audio == 2:2 ]] || fail "$product: audio I/O $audio, expected 2:2"
    if [[ -n ${expected_id[$product]:-} ]]; then
        [[ ${params%%:*} == "${expected_params[$product]}" ]] ||
            fail "$product: ${params%%:*} parameters, expected ${expected_params[$product]}"
        [[ ${id,,} == "${expected_id[$product]}" ]] ||
            fail "$product: unique id $id, expected ${expected_id[$product]}"
    fi
    echo "qtractor-scan: $name, audio $audio, ${params%%:*} parameters, id $id"
done

if ((failures > 0)); then
    echo "qtractor-scan: $failures problem(s)"
    exit 1
fi
echo "qtractor-scan: all ${#plugins[@]} plug-in(s) listed as expected"
