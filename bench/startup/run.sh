#!/usr/bin/env bash
# Start-up time, process start to the splash's first painted frame, beside a bare Qt window.
# Usage: bash bench/startup/run.sh [build-dir]   (needs an X display or runs under xvfb-run)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$root/build}
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1920x1080x24" bash "$0" "$@"
fi
settings=${TAVORA_SETTINGS:-$root/.local/settings.json}
runs=${RUNS:-20}
measure() {
  local total=0 start end
  "$@" >/dev/null 2>&1 || true # warm the caches once
  for _ in $(seq "$runs"); do
    start=$(date +%s%N)
    "$@" >/dev/null 2>&1 || true
    end=$(date +%s%N)
    total=$((total + end - start))
  done
  echo "$((total / runs / 1000000)) ms"
}
if command -v hyperfine >/dev/null; then
  hyperfine -N --warmup 2 --runs "$runs" \
    "$build/bench/startup/bench_minimal_window" \
    "$build/src/tavora --settings $settings --exit-after-first-frame"
else
  echo "bare Qt window: $(measure "$build/bench/startup/bench_minimal_window")"
  echo "tavora splash:  $(measure "$build/src/tavora" --settings "$settings" --exit-after-first-frame)"
fi
