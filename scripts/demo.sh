#!/usr/bin/env bash
# Renders the demo signal through every plug-in built so far, at the settings listed for it in
# demo/<Product>.txt, and draws a spectrogram beside each render so the effect can be seen.
# Each plug-in's window is drawn beside its renders (<Product>-window.png, offscreen).
# Prints one line per file written.
#
# usage: scripts/demo.sh [OUTDIR]          (default: out/demo)
#   QUELVAR_BUILD   build directory holding plugins/ and host/ (default: build)
#
# Settings files: one render per line, "label render-options...", e.g.
#   depth-0.3   --param 0=0.3 --param 1=0.5
# where the options are quelvar-host render's; '#' starts a comment. A built plug-in without a
# settings file is rendered once at its defaults.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${QUELVAR_BUILD:-$root/build}
plugin_dir=$build/plugins
host=$build/host/quelvar-host
outdir=${1:-$root/out/demo}

if [[ ! -x $host ]]; then
    echo "demo: $host is not built; build first (cmake -S . -B build && make -C build)" >&2
    exit 1
fi
shopt -s nullglob
plugins=("$plugin_dir"/*.so)
if ((${#plugins[@]} == 0)); then
    echo "demo: no plug-ins in $plugin_dir; build first" >&2
    exit 1
fi
have_sox=true
if ! command -v sox >/dev/null 2>&1; then
    echo "demo: sox is not installed; no spectrograms will be drawn" >&2
    have_sox=false
fi
mkdir -p "$outdir"

failures=0

# spectrogram WAV TITLE: draws WAV's spectrogram into a PNG beside it.
spectrogram() {
    local png=${1%.wav}.png
    $have_sox || return 0
    if sox -V1 "$1" -n spectrogram -t "$2" -o "$png"; then
        echo "$png"
    else
        echo "demo: no spectrogram for $1" >&2
        failures=$((failures + 1))
    fi
}

# render PLUGIN PRODUCT LABEL [OPTIONS...]
render() {
    local plugin=$1 product=$2 label=$3
    shift 3
    local wav=$outdir/$product-$label.wav
    if "$host" render "$plugin" "$wav" "$@" >/dev/null; then
        echo "$wav"
        spectrogram "$wav" "$product $label"
    else
        echo "demo: $product $label failed" >&2
        failures=$((failures + 1))
    fi
}

# The dry signal first, to compare every render with.
"$host" signal "$outdir/demo-signal.wav" >/dev/null
echo "$outdir/demo-signal.wav"
spectrogram "$outdir/demo-signal.wav" "demo signal"

# window PLUGIN PRODUCT: the plug-in's window as it opens, drawn offscreen.
window() {
    local png=$outdir/$2-window.png
    if "$host" editor "$1" --png "$png" >/dev/null; then
        echo "$png"
    else
        echo "demo: no window picture for $2" >&2
        failures=$((failures + 1))
    fi
}

for plugin in "${plugins[@]}"; do
    product=$(basename "$plugin" .so)
    window "$plugin" "$product"
    settings=$root/demo/$product.txt
    if [[ ! -f $settings ]]; then
        render "$plugin" "$product" default
        continue
    fi
    while IFS= read -r line || [[ -n $line ]]; do
        line=${line%%#*}
        read -r -a words <<<"$line"
        ((${#words[@]} > 0)) || continue
        label=${words[0]}
        if [[ ! $label =~ ^[A-Za-z0-9._-]+$ ]]; then
            echo "demo: $settings: label '$label' may hold only letters, digits, '.', '_' and '-'" >&2
            failures=$((failures + 1))
            continue
        fi
        render "$plugin" "$product" "$label" "${words[@]:1}"
    done <"$settings"
done

# Settings for effects that are not built yet are skipped.
for settings in "$root"/demo/*.txt; do
    product=$(basename "$settings" .txt)
    [[ -f $plugin_dir/$product.so ]] || echo "demo: $product is not built; skipped its settings" >&2
done

if ((failures > 0)); then
    echo "demo: $failures render(s) failed" >&2
    exit 1
fi
