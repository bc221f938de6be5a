#!/usr/bin/env bash
# Opens the client (through scripts/run.sh) on a private Xvfb screen, waits, saves a
# screenshot and closes everything. Usage: bash scripts/screenshot.sh [SECONDS] [OUT.png]
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib/common.sh"
delay=${1:-10}
out=${2:-$ROOT/build/screenshot.png}

rm -f "$ROOT/build/dev-service/client.pid"
n=90
while [[ -e /tmp/.X$n-lock || -e /tmp/.X11-unix/X$n ]]; do n=$((n + 1)); done
Xvfb ":$n" -screen 0 1920x1080x24 -nolisten tcp &
xvfb_pid=$!
run_pid=
trap 'stop_processes "$run_pid" "$xvfb_pid"' EXIT

DISPLAY=":$n" bash "$ROOT/scripts/run.sh" &
run_pid=$!
# Building may take a while the first time: count the delay from the client's start.
until [[ -s $ROOT/build/dev-service/client.pid ]]; do
  kill -0 "$run_pid" 2>/dev/null || die "the client did not start"
  sleep 0.5
done
sleep "$delay"
mkdir -p "$(dirname "$out")"
ffmpeg -hide_banner -loglevel error -nostdin -y -f x11grab -video_size 1920x1080 -i ":$n" \
  -frames:v 1 "$out"
say "screenshot: $out"
