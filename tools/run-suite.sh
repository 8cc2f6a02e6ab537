#!/usr/bin/env bash
# Starts the suite from its build tree on the built-in sample data: the simulator stand-in when
# it is built, a private X server when there is no display, then Varnel. Ctrl-C ends them all.
set -eu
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
  Xvfb -displayfd 3 -screen 0 1920x1080x24 -noreset -nolisten tcp 3>"$number_file" >/dev/null 2>&1 &
  children+=($!)
  for _ in $(seq 100); do [ -s "$number_file" ] && break; sleep 0.1; done
  export DISPLAY=":$(head -n1 "$number_file")"
  rm -f "$number_file"
  echo "No display found: the cockpit draws on a private X server ($DISPLAY)."
  echo "Press Print Screen in a window (or run: xdotool key Print) to save a screenshot."
fi

if [ -x ./simhost ]; then
  port_file=$(mktemp)
  ./simhost --port 0 --data data >"$port_file" 2>/dev/null &
  children+=($!)
  for _ in $(seq 100); do grep -q '[0-9]' "$port_file" && break; sleep 0.1; done
  export SIMCONNECT_ADDR="127.0.0.1:$(grep -o '[0-9]\+' "$port_file" | tail -n1)"
  rm -f "$port_file"
  echo "Simulator stand-in listening on $SIMCONNECT_ADDR."
fi

user_folder="${XDG_DOCUMENTS_DIR:-$HOME/Documents}/Varnel"
echo "Varnel runs from $build_dir. Press Ctrl-C to stop."
echo "Log, saved settings and screenshots (Screens/): $user_folder"
./Varnel &
varnel=$!
children+=($varnel)
trap 'kill -TERM $varnel 2>/dev/null || true' INT TERM
wait $varnel || true
