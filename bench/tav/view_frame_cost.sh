#!/usr/bin/env bash
# The cockpit's frame rate with and without one viewer of the live cockpit view. Runs the built
# cockpit (every plug-in in build/Plugins, the shipped flight deck window) on a private Xvfb
# against simhost, once with nobody watching and once with a client on the window's picture
# stream, each for the same time, and prints the host's own frame figures ("Window '...': N
# frames, frame time median ...") and the process CPU time of each run.
#
# bench/tav/view_frame_cost.sh [build folder] [seconds per run] [runs]
set -eu
build=$(cd "${1:-build}" && pwd)
seconds=${2:-40}
runs=${3:-1}
source=$(cd "$(dirname "$0")/../.." && pwd)
scratch=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$scratch"
}
trap cleanup EXIT

exec 3> "$scratch/display"
Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp -noreset 2> "$scratch/xvfb.log" &
pids+=($!)
for _ in $(seq 100); do [ -s "$scratch/display" ] && break; sleep 0.1; done
display=":$(head -n1 "$scratch/display")"

"$build/simhost/simhost" --port 0 --navdata "$build/data/navdata" \
  --airports "$source/assets/sample-region/airports.json" --start KJFK/04L > "$scratch/simhost.port" 2> /dev/null &
pids+=($!)
for _ in $(seq 100); do grep -q "port" "$scratch/simhost.port" 2> /dev/null && break; sleep 0.1; done
simport=$(grep -o "port [0-9]*" "$scratch/simhost.port" | head -n1 | cut -d' ' -f2)

port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')

one_run() {  # $1: "viewer" or "none"
  local work="$scratch/work-$1" home="$scratch/home-$1"
  rm -rf "$work" "$home"
  mkdir -p "$work/data" "$home/Documents/Varnel"
  ln -s "$build/Plugins" "$work/Plugins"
  for folder in html tex fonts SND scenery; do ln -s "$build/data/$folder" "$work/data/$folder"; done
  cp -r "$build/data/navdata" "$work/data/navdata"
  sed -e "s/TAVServerPort = [0-9]*;/TAVServerPort = $port;/" -e "s/sound = 1;/sound = 0;/" \
    "$source/host/Config.txt" > "$work/Config.txt"
  (cd "$work" && HOME="$home" XDG_CONFIG_HOME="$home/.config" DISPLAY="$display" ALSOFT_DRIVERS=null \
     SIMCONNECT_ADDR="127.0.0.1:$simport" "$build/Varnel" > "$scratch/varnel-$1.out" 2>&1) &
  local shell=$!
  local varnel=""
  for _ in $(seq 300); do
    varnel=$(pgrep -P "$shell" -x Varnel || true)
    [ -n "$varnel" ] && curl -s -o /dev/null "http://127.0.0.1:$port/view" && break
    sleep 0.2
  done
  local bytes=0
  if [ "$1" = viewer ]; then
    curl -s -N --max-time "$seconds" "http://127.0.0.1:$port/view/stream?window=0" > "$scratch/stream" || true
    bytes=$(stat -c %s "$scratch/stream")
  else
    sleep "$seconds"
  fi
  local ticks view_ticks
  ticks=$(awk '{print $14 + $15}' "/proc/$varnel/stat")
  view_ticks=0
  for task in /proc/"$varnel"/task/*; do
    if [ "$(cat "$task/comm")" = "TAV view" ]; then view_ticks=$(awk '{print $14 + $15}' "$task/stat"); fi
  done
  kill -TERM "$varnel"
  wait "$shell" || true
  local parts=0
  [ "$1" = viewer ] && parts=$(grep -c -a "^--varnel-frame" "$scratch/stream" || true)
  echo "$1: $(grep -o "Window '.*': .*" "$home/Documents/Varnel/Log.txt" | head -n1)"
  local hz
  hz=$(getconf CLK_TCK)
  echo "$1: Varnel CPU $(echo "scale=2; $ticks / $hz" | bc) s over the run, of which the view's encoder" \
    "$(echo "scale=2; $view_ticks / $hz" | bc) s; pictures received $parts ($bytes bytes)"
}

echo "load before: $(cut -d' ' -f1-3 /proc/loadavg)"
for run in $(seq "$runs"); do
  one_run none
  one_run viewer
done
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
