#!/usr/bin/env bash
# Start-up time, process start to the splash's first painted frame, beside a bare Qt window,
# measured in one hyperfine run inside a private D-Bus session and an Xvfb screen (what a
# desktop user gets: without a session bus each start would also pay for a D-Bus autolaunch).
# Prints the means and the ratio tavora / bare window (the goal is at most 1.1), twice:
# - "desktop": the X server keeps running between programs, as a desktop's does (it always
#   has other clients: the window manager, the panel).
# - "X server reset": an X server whose last client has gone resets before it takes the next
#   one: it compiles its keyboard map again (xkbcomp) and reloads its GL driver, and the next
#   program waits for that. xvfb-run's server does this after every run unless told not to.
#   This adds about 60 ms to each program, which makes the ratio look smaller than a
#   desktop user's; it is printed beside the first for comparison with older figures.
# A third program runs in the same rounds: the splash's first frame alone (the title bar with
# its logo, its title in the interface font and its icons, above the page background), with
# nothing else of the client. What it costs beside the bare window is a floor that the client
# cannot go under without changing how its first frame looks; what the client costs beside it
# is the rest of the program's start.
# Usage: [ROUNDS=6] [RUNS=5] bash bench/startup/run.sh [build-dir]   (needs ninja -C build tavora bench_minimal_window bench_title_bar_window)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(realpath "${1:-$root/build}")
# Each measurement runs inside its own session bus and X screen.
if [ -z "${TAVORA_STARTUP_BENCH_INNER:-}" ]; then
  for mode in desktop reset; do
    server_options="-screen 0 1920x1080x24"
    [ "$mode" = desktop ] && server_options="-noreset $server_options"
    TAVORA_STARTUP_BENCH_INNER=$mode dbus-run-session -- xvfb-run -a -s "$server_options" bash "$0" "$build" \
      2> >(grep -v 'Failed to set fd limit' >&2)
  done
  exit 0
fi
command -v hyperfine >/dev/null || { echo "hyperfine is not installed (scripts/packages.txt)"; exit 1; }
bare=$build/bench/startup/bench_minimal_window
title_bar=$build/bench/startup/bench_title_bar_window
tavora=$build/src/tavora
for program in "$bare" "$title_bar" "$tavora"; do
  [ -x "$program" ] || { echo "build it first: ninja -C $build tavora bench_minimal_window bench_title_bar_window"; exit 1; }
done
rounds=${ROUNDS:-6}
runs=${RUNS:-5} # per program and round
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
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
# The two programs take turns, a few runs each, round after round: this machine drifts by about
# 10 % from one minute to the next, and all of one program's runs followed by all of the other's
# would put that drift into the ratio.
for round in $(seq "$rounds"); do
  hyperfine -N --warmup 1 --runs "$runs" --style none --export-json "$work/round-$round.json" \
    -n "bare Qt window" "$bare" \
    -n "title bar alone" "$title_bar" \
    -n "tavora splash" "$tavora --settings $settings --exit-after-first-frame" \
    >/dev/null 2>"$work/round-$round.log" || { cat "$work/round-$round.log"; exit 1; }
done
python3 - "$work" "$rounds" "$TAVORA_STARTUP_BENCH_INNER" <<'PY'
import json, statistics, sys
work, rounds, mode = sys.argv[1], int(sys.argv[2]), sys.argv[3]
label = "desktop X server" if mode == "desktop" else "X server reset after each program"
names = ["bare Qt window", "title bar alone", "tavora splash"]
times = {name: [] for name in names}
cpu = {name: [] for name in names}
round_ratios = []
for index in range(1, rounds + 1):
    results = {r["command"]: r for r in json.load(open(f"{work}/round-{index}.json"))["results"]}
    for name in times:
        times[name] += results[name]["times"]
        cpu[name].append(results[name]["user"] + results[name]["system"])  # hyperfine gives their means
    round_ratios.append(results["tavora splash"]["mean"] / results["bare Qt window"]["mean"])
bare, ours = times["bare Qt window"], times["tavora splash"]
mean = lambda values: sum(values) / len(values)
ratio = mean(ours) / mean(bare)
median = statistics.median(ours) / statistics.median(bare)
print(f"start-up ({label}), {len(ours)} runs each in {rounds} alternating rounds: tavora {mean(ours) * 1000:.1f} ms, "
      f"bare Qt window {mean(bare) * 1000:.1f} ms: {ratio:.2f}x (medians {median:.2f}x; goal <= 1.10x)")
print(f"  rounds: {min(round_ratios):.2f}x to {max(round_ratios):.2f}x")
frame = times["title bar alone"]
print(f"  the first frame alone (title bar window): {mean(frame) * 1000:.1f} ms, {mean(frame) / mean(bare):.2f}x the bare "
      f"window; tavora {mean(ours) / mean(frame):.2f}x the first frame alone")
cpu_bare, cpu_ours = mean(cpu["bare Qt window"]), mean(cpu["tavora splash"])
print(f"CPU (user + system): tavora {cpu_ours * 1000:.1f} ms, bare Qt window {cpu_bare * 1000:.1f} ms: "
      f"{cpu_ours / cpu_bare:.2f}x")
PY
