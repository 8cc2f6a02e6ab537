#!/usr/bin/env bash
# Starts the suite from its build tree on the built-in sample data: the simulator stand-in when
# it is built, a private X server when there is no display, then Varnel. Ctrl-C ends them all.
set -eu
repo_dir=$(cd "$(dirname "$0")/.." && pwd)
build_dir=$(cd "${1:-build}" && pwd)
cd "$build_dir"

children=()
cleanup() {
  for pid in "${children[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
}
trap cleanup EXIT

if [ -z "${DISPLAY:-}" ]; then
  number_file=$(mktemp)
  # Its own session: Ctrl-C must not take the display away while Varnel shuts down.
  setsid Xvfb -displayfd 3 -screen 0 1920x1080x24 -noreset -nolisten tcp 3>"$number_file" >/dev/null 2>&1 &
  children+=($!)
  for _ in $(seq 100); do [ -s "$number_file" ] && break; sleep 0.1; done
  export DISPLAY=":$(head -n1 "$number_file")"
  rm -f "$number_file"
  echo "No display found: the cockpit draws on a private X server ($DISPLAY)."
  echo "Press Print Screen in a window (or run: xdotool key Print) to save a screenshot."
fi

if [ -x ./simhost/simhost ]; then
  port_file=$(mktemp)
  setsid ./simhost/simhost --port 0 --navdata data/navdata \
    --airports "$repo_dir/assets/sample-region/airports.json" --start KJFK/04L >"$port_file" 2>/dev/null &
  children+=($!)
  for _ in $(seq 100); do grep -q 'port [0-9]' "$port_file" && break; sleep 0.1; done
  port=$(grep -o 'port [0-9]\+' "$port_file" | head -n1 | cut -d' ' -f2)
  rm -f "$port_file"
  if [ -n "$port" ]; then
    export SIMCONNECT_ADDR="127.0.0.1:$port"
    echo "Simulator stand-in listening on $SIMCONNECT_ADDR (KJFK runway 04L)."
  fi
fi

user_folder="${XDG_DOCUMENTS_DIR:-$HOME/Documents}/Varnel"
# Varnel keeps no log in a run that starts without its folder; a first run should have one too.
mkdir -p "$user_folder"
echo "Varnel runs from $build_dir. Press Ctrl-C to stop."
echo "Log, saved settings and screenshots (Screens/): $user_folder"
./Varnel &
varnel=$!
trap 'kill -TERM $varnel 2>/dev/null || true' INT TERM
# Waiting is interrupted by the signal; wait until Varnel has really finished shutting down.
while kill -0 "$varnel" 2>/dev/null; do wait "$varnel" || true; done
