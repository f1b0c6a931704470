#!/usr/bin/env bash
# Checks that a real host shows every built plug-in's window: builds an Ardour session with all
# plug-ins on one track whose saved UI state marks each plug-in's window visible, starts Ardour 7
# on it under Xvfb, and checks that Ardour reopens every editor, that each of our windows is
# mapped inside Ardour's plug-in window (`xwininfo -root -tree`), and that Ardour stays up.
# Without Ardour (or Xvfb) the check is skipped.
#
# usage: scripts/ardour-editors.sh [PLUGIN_DIR]   (default: $QUELVAR_BUILD/plugins, build/plugins)
#   ARDOUR_CHECK_SECONDS  how long Ardour must stay up with the windows open (default 20)
#   ARDOUR_CHECK_KEEP     keep the work folder (session, logs, screenshot) for a look
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
plugin_dir=$(cd "${1:-${QUELVAR_BUILD:-$root/build}/plugins}" 2>/dev/null && pwd || true)
stay_seconds=${ARDOUR_CHECK_SECONDS:-20}

# 77 is what CTest counts as "Skipped", so a missing host is never reported as a pass.
skip() {
    echo "ardour-editors: $1; check skipped"
    exit 77
}
command -v ardour >/dev/null 2>&1 || skip "Ardour is not installed"
command -v ardour7-lua >/dev/null 2>&1 || skip "ardour7-lua is not installed"
command -v xvfb-run >/dev/null 2>&1 || skip "xvfb-run is not installed"
command -v xwininfo >/dev/null 2>&1 || skip "xwininfo is not installed"
scanner=$(dpkg -L ardour 2>/dev/null | grep '/ardour-vst-scanner$' | head -n 1 || true)
[[ -n $scanner && -x $scanner ]] || skip "Ardour's VST scanner is not installed"

shopt -s nullglob
plugins=()
[[ -n $plugin_dir ]] && plugins=("$plugin_dir"/*.so)
((${#plugins[@]} > 0)) || { echo "ardour-editors: no plug-ins in ${1:-build/plugins}; nothing to check"; exit 0; }

# Each window's size: our background image's (the host's window adds its toolbar around it).
declare -A size=([Veltrane]=640x454 [Osmalith]=484x256 [Wendrick]=480x284 [Tarnwick]=288x420
                 [Brasquel]=208x240)

work=$(mktemp -d)
cleanup() {
    if [[ -n ${ARDOUR_CHECK_KEEP:-} ]]; then echo "ardour-editors: kept $work"; else rm -rf "$work"; fi
}
trap cleanup EXIT

# A private home: no first-run wizard, the engine starts by itself on the dummy backend.
export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config XDG_CACHE_HOME=$work/home/.cache
export LXVST_PATH=$plugin_dir VST_PATH=
mkdir -p "$HOME/.config/ardour7"
touch "$HOME/.config/ardour7/.a7"
cat >"$HOME/.config/ardour7/config" <<'EOF'
<?xml version="1.0" encoding="UTF-8"?>
<Ardour>
  <Config>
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

# Ardour lists a VST only after its scanner indexed it.
LD_LIBRARY_PATH=$(dirname "$scanner") timeout 120 "$scanner" -f -q "${plugins[@]}" \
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
while read -r processor; do
    windows+="<Window name=\"P-$route-$processor\" visible=\"1\" x-off=\"40\" y-off=\"40\" x-size=\"-1\" y-size=\"-1\" custom-ui=\"1\"/>"
done < <(grep -o '<Processor id="[0-9]*"[^>]*type="lxvst"' "$state" | grep -o 'id="[0-9]*"' | grep -o '[0-9]*')
if grep -q '<UI>' "$state"; then
    sed -i "s|<UI>|<UI>$windows|" "$state"
elif grep -q '<Extra>' "$state"; then
    sed -i "s|<Extra>|<Extra><UI>$windows</UI>|" "$state"
else
    sed -i "s|</Session>|<Extra><UI>$windows</UI></Extra></Session>|" "$state"
fi

# Ardour under Xvfb: start it on the session, wait for our windows, then make sure it stays up.
cat >"$work/run.sh" <<EOF
#!/usr/bin/env bash
ardour --no-announcements --no-splash "$state" >"$work/ardour.log" 2>&1 &
pid=\$!
for _ in \$(seq 1 60); do
    sleep 1
    kill -0 \$pid 2>/dev/null || break
    xwininfo -root -tree >"$work/tree.txt" 2>/dev/null
    all=1
    for product in ${products[*]}; do grep -q "\$product" "$work/tree.txt" || all=0; done
    [[ \$all == 1 ]] && break
done
sleep $stay_seconds
xwininfo -root -tree >"$work/tree.txt" 2>/dev/null
command -v import >/dev/null && import -window root "$work/screen.png" 2>/dev/null
if kill -0 \$pid 2>/dev/null; then
    echo up >"$work/status"
    kill \$pid; sleep 3; kill -9 \$pid 2>/dev/null
else
    wait \$pid; echo "exited \$?" >"$work/status"
fi
EOF
chmod +x "$work/run.sh"
timeout $((stay_seconds + 150)) xvfb-run -a -s "-screen 0 1920x1200x24" "$work/run.sh" || true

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

if ((failures > 0)); then
    echo "ardour-editors: Ardour's log ends:"
    tail -n 15 "$work/ardour.log" 2>/dev/null || true
    exit 1
fi
echo "ardour-editors: ${#products[@]} plug-in windows open in Ardour"
