#!/usr/bin/env bash
# Runs a libFuzzer target for a fixed number of inputs from a fixed seed, so the run is the
# same every time; new inputs go to a temporary folder that is removed afterwards.
# Usage: run_fuzzer.sh FUZZER SEED_CORPUS [RUNS]
set -eu
fuzzer=$1
seeds=$2
runs=${3:-20000}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$fuzzer" -artifact_prefix="$work/" -seed=1 -runs="$runs" -max_len=4096 -timeout=10 -rss_limit_mb=2048 "$work" "$seeds"
