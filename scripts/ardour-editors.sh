#!/usr/bin/env bash
# Checks that a real host finds, shows and hears every built plug-in as a user meets them:
# installs them with the README's command (`cmake --install BUILD_DIR`) into a scratch home's
# ~/.vst, names that folder in Ardour's own Linux VST path (its config file, as Preferences >
# Plugins writes it; LXVST_PATH is not set), lets Ardour's scanner index what that path holds,
# builds an Ardour session with all plug-ins on one track whose saved UI state marks each
# plug-in's window visible, starts Ardour 7 on it on a private Xvfb, and checks that Ardour
# reopens every editor, that each of our windows is mapped inside Ardour's plug-in window
# (`xwininfo -root -tree`), that a real mouse edit in each window (xdotool: a knob or slider
# drag; in Veltrane a right click that removes a point) marks Ardour's session changed (a '*'
# before its main window's title; the session is saved before each edit), and that Ardour stays
# up. The X server and Ardour end with the script, however it ends.
# Without Ardour (or Xvfb, setpriv, xwininfo, xdotool) the check is skipped.
#
# usage: scripts/ardour-editors.sh [BUILD_DIR]   (default: $QUELVAR_BUILD, else build)
#   ARDOUR_CHECK_SECONDS  how long Ardour must stay up with the windows open (default 20)
#   ARDOUR_CHECK_KEEP     keep the work folder (session, logs, screenshot) for a look
set -euo pipefail

# Each window's size: our background image's (the host's window adds its toolbar around it).
declare -A size=([Veltrane]=640x454 [Osmalith]=484x256 [Wendrick]=480x284 [Tarnwick]=288x420
                 [Brasquel]=208x240)
# Where Ardour puts each plug-in's window on the 1920x1200 screen, so that none covers another.
declare -A place=([Veltrane]="0 700" [Tarnwick]="650 700" [Brasquel]="1090 700"
                  [Osmalith]="1360 0" [Wendrick]="1360 310")
# The edit made in each window, in its own pixels: "drag x1 y1 x2 y2" with the left button, or
# "rclick x y".
declare -A edit=(
    [Brasquel]="drag 56 150 56 100"  # the Depth knob, upward
    [Osmalith]="drag 104 215 104 175"  # the Home knob
    [Tarnwick]="drag 53 350 53 310"  # the first knob of the lower row
    [Veltrane]="rclick 266 358"  # the disc of the first program's second point: removes it
    [Wendrick]="drag 20 150 20 110"  # the dry slider
)
declare -A edit_name=([drag]="a drag" [rclick]="a right click")

# The part that runs on the virtual display: Ardour on the session, our windows awaited, one
# edit per window, Ardour kept up for the rest of the time.
# Writes $work/status ("up" or how Ardour ended), $work/tree.txt and $work/edits.txt (one line
# per window: "heard", "unheard" or "unsaved", then the product).
on_display() {
    local work=$1 state=$2 stay_seconds=$3
    shift 3
    local products=("$@")
    # Ardour goes with this script, as the display does.
    setpriv --pdeathsig TERM ardour --no-announcements --no-splash "$state" \
        >"$work/ardour.log" 2>&1 &
    local pid=$!
    ardour_pid=$pid
    local start all product
    for _ in $(seq 1 60); do
        sleep 1
        kill -0 $pid 2>/dev/null || break
        xwininfo -root -tree >"$work/tree.txt" 2>/dev/null
        all=1
        for product in "${products[@]}"; do grep -q "$product" "$work/tree.txt" || all=0; done
        [[ $all == 1 ]] && break
    done
    start=$SECONDS
    : >"$work/edits.txt"
    if kill -0 $pid 2>/dev/null; then
        for product in "${products[@]}"; do
            [[ -n ${edit[$product]:-} ]] || continue
            echo "$(edit_heard "$product") $product" >>"$work/edits.txt"
        done
    fi
    local rest=$((stay_seconds - (SECONDS - start)))
    if ((rest > 0)); then sleep $rest; fi
    xwininfo -root -tree >"$work/tree.txt" 2>/dev/null
    command -v import >/dev/null && import -window root "$work/screen.png" 2>/dev/null
    if kill -0 $pid 2>/dev/null; then
        echo up >"$work/status"
        kill $pid 2>/dev/null || true
        sleep 3
        kill -9 $pid 2>/dev/null || true
    else
        local code=0
        wait $pid || code=$?
        echo "exited $code" >"$work/status"
    fi
    ardour_pid=""
}

# Whether Ardour's title turns to "*..." (want "*") or back (want "") within five seconds.
title_becomes() {
    local main=$1 want=$2
    for _ in $(seq 1 25); do
        local title
        title=$(xdotool getwindowname "$main" 2>/dev/null || true)
        if [[ -n $want && $title == \** ]] || [[ -z $want && -n $title && $title != \** ]]; then
            return 0
        fi
        sleep 0.2
    done
    return 1
}

# Saves the session (Ctrl+S in Ardour's main window), makes the product's edit in our window
# and answers whether Ardour marked the session changed.
edit_heard() {
    local product=$1 main top ours
    main=$(xdotool search --name ' - Ardour$' 2>/dev/null | head -n 1 || true)
    top=$(xdotool search --name "^Quelvar: $product " 2>/dev/null | head -n 1 || true)
    ours=$(xwininfo -id "${top:-0}" -tree 2>/dev/null | awk '/"Quelvar": /{print $1; exit}' || true)
    if [[ -z $main || -z $top || -z $ours ]]; then
        echo unheard
        return
    fi
    xdotool windowfocus "$main" 2>/dev/null || true
    sleep 0.2
    xdotool key ctrl+s 2>/dev/null || true
    if ! title_becomes "$main" ""; then
        echo unsaved
        return
    fi
    xdotool windowraise "$top" 2>/dev/null || true
    sleep 0.3
    local how x1 y1 x2 y2
    read -r how x1 y1 x2 y2 <<<"${edit[$product]}"
    {
        if [[ $how == rclick ]]; then
            xdotool mousemove --window "$ours" "$x1" "$y1" click 3
        else
            xdotool mousemove --window "$ours" "$x1" "$y1" mousedown 1
            for step in 1 2 3 4; do
                sleep 0.05
                xdotool mousemove --window "$ours" $((x1 + (x2 - x1) * step / 4)) \
                    $((y1 + (y2 - y1) * step / 4))
            done
            xdotool mouseup 1
        fi
    } 2>/dev/null || true
    if title_becomes "$main" "*"; then echo heard; else echo unheard; fi
}

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$(cd "${1:-${QUELVAR_BUILD:-$root/build}}" 2>/dev/null && pwd || true)
stay_seconds=${ARDOUR_CHECK_SECONDS:-20}

# 77 is what CTest counts as "Skipped", so a missing host is never reported as a pass.
skip() {
    echo "ardour-editors: $1; check skipped"
    exit 77
}
command -v ardour >/dev/null 2>&1 || skip "Ardour is not installed"
command -v ardour7-lua >/dev/null 2>&1 || skip "ardour7-lua is not installed"
command -v Xvfb >/dev/null 2>&1 || skip "Xvfb is not installed"
command -v setpriv >/dev/null 2>&1 || skip "setpriv is not installed"
command -v xwininfo >/dev/null 2>&1 || skip "xwininfo is not installed"
command -v xdotool >/dev/null 2>&1 || skip "xdotool is not installed"
scanner=$(dpkg -L ardour 2>/dev/null | grep '/ardour-vst-scanner$' | head -n 1 || true)
[[ -n $scanner && -x $scanner ]] || skip "Ardour's VST scanner is not installed"

shopt -s nullglob
built=()
[[ -n $build ]] && built=("$build"/plugins/*.so)
((${#built[@]} > 0)) || { echo "ardour-editors: no plug-ins in ${1:-build}/plugins: build first" >&2; exit 1; }

work=$(mktemp -d)
xvfb_pid=""
ardour_pid=""
# Whatever ends the script, its X server and Ardour end with it: here on an exit or a signal
# that can be caught, through setpriv's parent-death signal when the script is killed outright.
cleanup() {
    [[ -z $ardour_pid ]] || kill -9 "$ardour_pid" 2>/dev/null || true
    [[ -z $xvfb_pid ]] || { kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null; } || true
    if [[ -n ${ARDOUR_CHECK_KEEP:-} ]]; then echo "ardour-editors: kept $work"; else rm -rf "$work"; fi
}
trap cleanup EXIT
trap 'exit 143' TERM
trap 'exit 130' INT
trap 'exit 129' HUP

# A private home: no first-run wizard, the engine starts by itself on the dummy backend.
export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config XDG_CACHE_HOME=$work/home/.cache
unset LXVST_PATH VST_PATH
mkdir -p "$HOME"

# The README's install, into the scratch home. A tree configured with a prefix of its own is
# installed with the home as the prefix, which the README's rule also puts in ~/.vst.
install_options=()
grep -q '^QUELVAR_CONFIGURED_PREFIX:INTERNAL=.' "$build/CMakeCache.txt" 2>/dev/null &&
    install_options=(--prefix "$HOME")
(cd "$work" && cmake --install "$build" "${install_options[@]}") >"$work/install.log" 2>&1 || {
    echo "ardour-editors: FAIL cmake --install $build did not install:"
    tail -n 5 "$work/install.log"
    exit 1
}
plugins=("$HOME/.vst/"*.so)
if ((${#plugins[@]} != ${#built[@]})); then
    echo "ardour-editors: FAIL cmake --install put ${#plugins[@]} of ${#built[@]} plug-ins in ~/.vst"
    exit 1
fi
# Ardour trusts its scan of a plug-in only when the scan is newer than the file, by whole
# seconds, and an install keeps the build's dates: a plug-in linked in the second of its scan
# would be "could not load it". The installed copies get an old date.
touch -d @946684800 "${plugins[@]}"

# The step the README gives an Ardour user: ~/.vst in the Linux VST path (Preferences >
# Plugins), which Ardour keeps in its config file.
mkdir -p "$HOME/.config/ardour7"
touch "$HOME/.config/ardour7/.a7"
cat >"$HOME/.config/ardour7/config" <<EOF
<?xml version="1.0" encoding="UTF-8"?>
<Ardour>
  <Config>
    <Option name="plugin-path-lxvst" value="$HOME/.vst"/>
    <Option name="try-autostart-engine" value="1"/>
    <Option name="hide-dummy-backend" value="0"/>
    <Option name="check-announcements" value="0"/>
  </Config>
  <Extra>
    <AudioMIDISetup>
      <EngineStates>
        <State backend="None (Dummy)" driver="Normal Speed" device="Silence" input-device="" output-device="" sample-rate="48000" buffer-size="1024" n-periods="0" input-latency="0" output-latency="0" lm-input="" lm-output="" active="1" use-buffered-io="0" midi-option="1 in, 1 out, Silence" lru="1">
          <MIDIDevices/>
        </State>
      </EngineStates>
    </AudioMIDISetup>
  </Extra>
</Ardour>
EOF

# Then the rescan: Ardour's scanner indexes every plug-in in the folders of the path as Ardour
# reads it from its config, and Ardour lists a VST only after that.
echo 'print("path: " .. ARDOUR.config():get_plugin_path_lxvst())' >"$work/path.lua"
lxvst_path=$(timeout 120 ardour7-lua "$work/path.lua" 2>/dev/null | sed -n 's/^path: //p' | tail -n 1)
if [[ $lxvst_path != "$HOME/.vst" ]]; then
    echo "ardour-editors: FAIL Ardour's Linux VST path is '$lxvst_path', not the one its config names"
    exit 1
fi
scanned=()
IFS=: read -ra folders <<<"$lxvst_path"
for folder in "${folders[@]}"; do scanned+=("$folder"/*.so); done
LD_LIBRARY_PATH=$(dirname "$scanner") timeout 120 "$scanner" -f -q "${scanned[@]}" \
    >"$work/scan.log" 2>&1 || true

products=()
for plugin in "${plugins[@]}"; do products+=("$(basename "$plugin" .so)"); done

# The session: one stereo track carrying every plug-in, built headless.
session=$work/session
{
    echo 'AudioEngine:set_backend("None (Dummy)", "", "")'
    echo 'AudioEngine:start(false)'
    echo "local s = create_session(\"$session\", \"quelvar\", 48000)"
    echo 'assert(s, "no session")'
    echo 'local tracks = s:new_audio_track(2, 2, nil, 1, "Quelvar", ARDOUR.PresentationInfo.max_order, ARDOUR.TrackMode.Normal, true)'
    echo 'local track = tracks:front()'
    for product in "${products[@]}"; do
        echo "local p = ARDOUR.LuaAPI.new_plugin(s, \"$product v1.5\", ARDOUR.PluginType.LXVST, \"\")"
        echo "if p:isnil() then print(\"missing $product\") else track:add_processor_by_index(p, -1, nil, true); print(\"added $product\") end"
    done
    echo 's:save_state("", false, false, false, false, false)'
    echo 'close_session()'
} >"$work/build.lua"
timeout 120 ardour7-lua "$work/build.lua" >"$work/build.log" 2>&1 || true

failures=0
fail() {
    echo "ardour-editors: FAIL $1"
    failures=$((failures + 1))
}

state=$session/quelvar.ardour
if [[ ! -f $state ]]; then
    fail "ardour7-lua built no session (see its log below)"
    tail -n 20 "$work/build.log"
    exit 1
fi
for product in "${products[@]}"; do
    grep -qx "added $product" "$work/build.log" || fail "$product: Ardour could not load it"
done

# Mark every plug-in's window visible in the session's saved UI state, as Ardour itself writes
# it when the session is saved with the windows open: <Window name="P-<route>-<processor>">.
route=$(grep -o '<Route [^>]*name="Quelvar"[^>]*>' "$state" | grep -o ' id="[0-9]*"' | grep -o '[0-9]*')
windows=""
while read -r processor product; do
    read -r x y <<<"${place[$product]:-40 40}"
    windows+="<Window name=\"P-$route-$processor\" visible=\"1\" x-off=\"$x\" y-off=\"$y\" x-size=\"-1\" y-size=\"-1\" custom-ui=\"1\"/>"
done < <(grep -o '<Processor id="[0-9]*" name="[^ "]*[^>]*type="lxvst"' "$state" |
    sed 's/<Processor id="\([0-9]*\)" name="\([^ "]*\).*/\1 \2/')
if grep -q '<UI>' "$state"; then
    sed -i "s|<UI>|<UI>$windows|" "$state"
elif grep -q '<Extra>' "$state"; then
    sed -i "s|<Extra>|<Extra><UI>$windows</UI>|" "$state"
else
    sed -i "s|</Session>|<Extra><UI>$windows</UI></Extra></Session>|" "$state"
fi

# Ardour on a private X server, which picks a free display and names it once it accepts
# clients. -noreset: the server would reset when its last client leaves.
setpriv --pdeathsig TERM Xvfb -displayfd 3 -screen 0 1920x1200x24 -nolisten tcp -noreset \
    3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 1 300); do
    [[ $(cat "$work/display") == *[0-9] ]] && break
    kill -0 "$xvfb_pid" 2>/dev/null || break
    sleep 0.1
done
display=$(tr -dc 0-9 <"$work/display")
if [[ -n $display ]]; then
    DISPLAY=:$display on_display "$work" "$state" "$stay_seconds" "${products[@]}" || true
else
    fail "Xvfb did not start (see $work/xvfb.log)"
fi

status=$(cat "$work/status" 2>/dev/null || echo "never started")
[[ $status == up ]] || fail "Ardour did not stay up with the plug-in windows open ($status)"

# Our window is a child, at any depth, of Ardour's window for that plug-in: in the tree, a line
# of our size indented below the line that names the plug-in.
for product in "${products[@]}"; do
    expected=${size[$product]:-}
    if ! grep -q "$product" "$work/tree.txt" 2>/dev/null; then
        fail "$product: Ardour opened no window for it"
        continue
    fi
    [[ -n $expected ]] || continue
    if awk -v name="$product" -v want=" ${expected}+" '
        function depth(line) { match(line, /^ */); return RLENGTH }
        index($0, name) && !inside { inside = 1; top = depth($0); next }
        inside && depth($0) <= top { inside = 0 }
        inside && index($0, want) { found = 1 }
        END { exit found ? 0 : 1 }' "$work/tree.txt"; then
        echo "ardour-editors: $product window ${expected} inside Ardour's plug-in window"
    else
        fail "$product: no ${expected} window of ours inside Ardour's plug-in window"
    fi
done

# Each edit reached Ardour as a change of its session.
while read -r verdict product; do
    how=${edit[$product]%% *}
    case $verdict in
    heard) echo "ardour-editors: $product: ${edit_name[$how]} in its window marked the session changed" ;;
    unsaved) fail "$product: Ardour's session could not be saved before the edit" ;;
    *) fail "$product: Ardour did not hear ${edit_name[$how]} in its window (session not marked changed)" ;;
    esac
done <"$work/edits.txt"
for product in "${products[@]}"; do
    [[ -z ${edit[$product]:-} ]] || grep -q " $product$" "$work/edits.txt" 2>/dev/null ||
        fail "$product: no edit was made in its window"
done

if ((failures > 0)); then
    echo "ardour-editors: Ardour's log ends:"
    tail -n 15 "$work/ardour.log" 2>/dev/null || true
    exit 1
fi
echo "ardour-editors: ${#products[@]} plug-in windows open in Ardour"
