#!/usr/bin/env bash
# Imports navigation data in the X-Plane formats into the user's navigation data folder
# (NavData in the user folder, or OUTPUT_FOLDER) and points Config.txt at it.
#   tools/import-navdata.sh [SOURCE_FOLDER [OUTPUT_FOLDER]]
# SOURCE_FOLDER defaults to FlightGear's data as Debian's flightgear-data-base installs it
# (Navaids/nav.dat.gz, fix.dat.gz, awy.dat.gz and Airports/apt.dat.gz).
set -eu
top=$(cd "$(dirname "$0")/.." && pwd)
build=${VARNEL_BUILD_DIR:-$top/build}
source=${1:-/usr/share/games/flightgear}

if [ ! -d "$source" ]; then
  echo "import-navdata: no folder $source" >&2
  [ $# -eq 0 ] && echo "  (install FlightGear's data with: sudo apt-get install flightgear-data-base, or name a folder)" >&2
  exit 1
fi
if [ ! -x "$build/navimport" ] || [ ! -x "$build/Varnel" ]; then
  cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build "$build" --target navimport Varnel -j2
fi
if [ $# -ge 2 ]; then
  exec "$build/navimport" --config "$source" "$2"
fi
exec "$build/navimport" --config "$source"
