#!/usr/bin/env bash
# Renders the demo signal through every plug-in built so far, at the settings listed for it in
# demo/<Product>.txt, and draws a spectrogram beside each render so the effect can be seen.
# Each plug-in's window is drawn beside its renders (<Product>-window.png, offscreen).
# Prints one line per file written.
# Each picture shows the demo signal beside the output, channels L and R from 0 to 8 kHz where
# the music lies and both channels mixed over the whole range below. Exits 1 if any render
# fails or clips.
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
have_pictures=true
if ! command -v sox >/dev/null 2>&1 || ! command -v soxi >/dev/null 2>&1; then
    echo "demo: sox is not installed; no spectrograms will be drawn" >&2
    have_pictures=false
fi
convert=$(command -v convert || command -v magick || true)
if [[ -z $convert ]]; then
    echo "demo: ImageMagick is not installed; no spectrograms will be drawn" >&2
    have_pictures=false
fi
mkdir -p "$outdir"
signal=$outdir/demo-signal.wav
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

failures=0

# panel WAV SECONDS EXTRA... PNG TITLE: a spectrogram of WAV's first SECONDS (padded with
# silence if it is shorter), after the sox effects in EXTRA, $height pixels high.
height=257
panel() {
    local wav=$1 seconds=$2 png=${*: -2:1} title=${*: -1}
    local extra=("${@:3:$#-4}")
    local length pad
    length=$(soxi -D "$wav")
    pad=$(awk -v s="$seconds" -v l="$length" 'BEGIN { print (s > l ? s - l : 0) }')
    sox -V1 "$wav" -n pad 0 "$pad" trim 0 "$seconds" "${extra[@]}" \
        spectrogram -x 560 -y "$height" -t "$title" -c "" -o "$png"
}

# picture WAV TITLE: the demo signal beside WAV (or the demo signal alone), each channel from 0
# to 8 kHz where the music lies, and below both channels mixed over the whole range.
picture() {
    local wav=$1 title=$2
    local png=${wav%.wav}.png
    $have_pictures || return 0
    local seconds
    seconds=$(awk -v l="$(soxi -D "$wav")" 'BEGIN { print (l < 10 ? l : 10) }')
    local rows=() ok=true
    local -a names=(L R)
    for channel in 1 2; do
        local name=${names[channel - 1]}
        panel "$signal" "$seconds" remix "$channel" rate 16k "$scratch/in$channel.png" \
            "input (demo signal), channel $name, 0-8 kHz" || ok=false
        if [[ $wav != "$signal" ]]; then
            panel "$wav" "$seconds" remix "$channel" rate 16k "$scratch/out$channel.png" \
                "output ($title), channel $name, 0-8 kHz" || ok=false
        fi
    done
    height=129
    panel "$signal" "$seconds" remix - "$scratch/in-full.png" "input, L+R, full range" || ok=false
    if [[ $wav != "$signal" ]]; then
        panel "$wav" "$seconds" remix - "$scratch/out-full.png" "output, L+R, full range" || ok=false
    fi
    height=257
    if $ok; then
        if [[ $wav == "$signal" ]]; then
            "$convert" "$scratch/in1.png" "$scratch/in2.png" "$scratch/in-full.png" -append "$png"
        else
            "$convert" \( "$scratch/in1.png" "$scratch/out1.png" +append \) \
                \( "$scratch/in2.png" "$scratch/out2.png" +append \) \
                \( "$scratch/in-full.png" "$scratch/out-full.png" +append \) -append "$png"
        fi || ok=false
    fi
    if $ok; then
        echo "$png"
    else
        echo "demo: no spectrogram for $wav" >&2
        failures=$((failures + 1))
    fi
}

# render PLUGIN PRODUCT LABEL [OPTIONS...]: a render that fails or clips is a failure of the
# demo; its warnings are shown.
render() {
    local plugin=$1 product=$2 label=$3
    shift 3
    local wav=$outdir/$product-$label.wav said
    if said=$("$host" render "$plugin" --demo "$wav" "$@" 2>&1 >/dev/null); then
        echo "$wav"
        if grep -q "clipped" <<<"$said"; then
            echo "demo: $product $label clips: $(grep clipped <<<"$said")" >&2
            failures=$((failures + 1))
        fi
        picture "$wav" "$product $label"
    else
        echo "demo: $product $label failed: $said" >&2
        failures=$((failures + 1))
    fi
}

# The dry signal first, to compare every render with.
"$host" signal "$signal" >/dev/null
echo "$signal"
picture "$signal" "demo signal"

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
