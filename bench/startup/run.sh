#!/usr/bin/env bash
# Start-up time, process start to the splash's first painted frame, beside a bare Qt window,
# measured in one hyperfine run inside a private D-Bus session and an Xvfb screen (what a
# desktop user gets: without a session bus each start would also pay for a D-Bus autolaunch).
# Prints the means and the ratio tavora / bare window (the goal is at most 1.1).
# Usage: bash bench/startup/run.sh [build-dir]   (needs ninja -C build tavora bench_minimal_window)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(realpath "${1:-$root/build}")
# Once inside our own session bus and X screen, the rest of the script runs.
if [ -z "${TAVORA_STARTUP_BENCH_INNER:-}" ]; then
  export TAVORA_STARTUP_BENCH_INNER=1
  exec dbus-run-session -- xvfb-run -a -s "-screen 0 1920x1080x24" bash "$0" "$build" 2> >(grep -v 'Failed to set fd limit' >&2)
fi
command -v hyperfine >/dev/null || { echo "hyperfine is not installed (scripts/packages.txt)"; exit 1; }
bare=$build/bench/startup/bench_minimal_window
tavora=$build/src/tavora
for program in "$bare" "$tavora"; do
  [ -x "$program" ] || { echo "build it first: ninja -C $build tavora bench_minimal_window"; exit 1; }
done
runs=${RUNS:-20}
report=$(mktemp)
work=$(mktemp -d)
trap 'rm -rf "$report" "$work"' EXIT
# TAVORA_SETTINGS is used as it is. By default the local settings are used without their extra
# CA certificates: those exist only for the local stand-in service, and with one the splash's
# host probe reads the whole system CA store right after the first frame, which a viewer's
# settings (the real hosts, no extra CA) never ask for. The copy holds a private key: mode 0600,
# removed at the end.
settings=${TAVORA_SETTINGS:-}
if [ -z "$settings" ]; then
  settings=$work/settings.json
  (umask 077; python3 - "$root/.local/settings.json" "$settings" <<'PY'
import json, sys
settings = json.load(open(sys.argv[1]))
for candidate in settings.get("candidates", []):
    candidate.pop("caCertificate", None)
json.dump(settings, open(sys.argv[2], "w"))
PY
  )
fi
hyperfine -N --warmup 3 --runs "$runs" --export-json "$report" \
  -n "bare Qt window" "$bare" \
  -n "tavora splash" "$tavora --settings $settings --exit-after-first-frame"
python3 - "$report" <<'PY'
import json, sys
results = {r["command"]: r for r in json.load(open(sys.argv[1]))["results"]}
bare, ours = results["bare Qt window"], results["tavora splash"]
ratio = ours["mean"] / bare["mean"]
median = ours["median"] / bare["median"]
cpu = lambda r: r["user"] + r["system"]
print(f"start-up: tavora {ours['mean'] * 1000:.1f} ms, bare Qt window {bare['mean'] * 1000:.1f} ms: "
      f"{ratio:.2f}x (medians {median:.2f}x; goal <= 1.10x)")
print(f"CPU (user + system): tavora {cpu(ours) * 1000:.1f} ms, bare Qt window {cpu(bare) * 1000:.1f} ms: "
      f"{cpu(ours) / cpu(bare):.2f}x")
PY
