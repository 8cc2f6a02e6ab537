#!/usr/bin/env bash
# Starts the suite from its build tree on the built-in sample data. Ctrl-C ends it.
set -eu
build_dir=${1:-build}
cd "$build_dir"
echo "Varnel is running from $(pwd). Press Ctrl-C to stop."
echo "Log and saved settings: ${XDG_DOCUMENTS_DIR:-$HOME/Documents}/Varnel"
exec ./Varnel
