#!/usr/bin/env bash
# The built-in player beside the mpv program, on the same local 1080p clip under one Xvfb:
#   (a) time from launch to the first frame (ours prints the wall clock when it has painted
#       it; mpv runs first_frame.lua, which prints it at the first playback restart), and the
#       whole process exiting after the first frame (mpv with --frames=1), medians of RUNS;
#   (b) CPU time (user + system) of SECONDS seconds of playback, the player's process and the
#       X server's share, with the frames each put on the screen, median of CPU_RUNS runs; mpv
#       runs twice, as it comes and showing every frame (--framedrop=no), the work ours does.
# Usage: bash bench/player/run.sh [build-dir]   (needs ninja -C build bench_player_playback)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$root/build}
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1920x1080x24" bash "$0" "$@"
fi
runs=${RUNS:-7}
cpu_runs=${CPU_RUNS:-3}
seconds=${SECONDS_PLAYED:-20}
ours=$build/bench/player/bench_player_playback
command -v mpv >/dev/null || { echo "mpv is not installed (scripts/packages.txt)"; exit 1; }
[ -x "$ours" ] || { echo "build it first: ninja -C $build bench_player_playback"; exit 1; }

# A 1080p clip long enough for the CPU run (the set-up clips are 12 s).
clip=$build/bench-player/clip-1080p-$((seconds + 5))s.mkv
if [ ! -f "$clip" ]; then
  mkdir -p "$(dirname "$clip")"
  echo "making $clip"
  ffmpeg -hide_banner -loglevel error -nostdin -y \
    -f lavfi -i "testsrc2=size=1920x1080:rate=24:duration=$((seconds + 5))" \
    -f lavfi -i "sine=frequency=440:duration=$((seconds + 5))" \
    -c:v libx264 -preset veryfast -crf 20 -pix_fmt yuv420p -g 48 -c:a aac -b:a 64k \
    -f matroska "$clip.part"
  mv -f "$clip.part" "$clip"
fi

export TAVORA_NO_AUDIO=1 TAVORA_NO_WAKE_LOCK=1
# Built in its own folder: it loads the video back end from beside the program.
export TAVORA_PLAYER_MODULE_DIR="$build/src"
# --gpu-sw: under Xvfb only Mesa's software GL exists, which mpv skips while probing otherwise
# (our view renders on the same software GL).
mpv_args=(--no-config --vo=gpu --gpu-sw --ao=null --hwdec=no --geometry=1920x1080 --really-quiet)

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
wall_ms() { # command...
  local start end
  start=$(date +%s%N)
  "$@" >/dev/null 2>&1
  end=$(date +%s%N)
  echo $(((end - start) / 1000000))
}

# The X server's CPU ticks so far (it composes every frame both players present).
xserver_pid=""
display_no=${DISPLAY#*:}; display_no=${display_no%%.*}
for p in /proc/[0-9]*; do
  if { tr '\0' ' ' <"$p/cmdline"; } 2>/dev/null | grep -qE "^(/usr/bin/)?Xvfb :$display_no( |$)"; then
    xserver_pid=${p#/proc/}
    break
  fi
done
xserver_ticks() { [ -n "$xserver_pid" ] && awk '{ print $14 + $15 }' "/proc/$xserver_pid/stat" || echo 0; }
tick=$(getconf CLK_TCK)

cpu_s() { # command...: "<process cpu s> <x server cpu s> <frames shown>"
  local before after out times printed
  times=$(mktemp) printed=$(mktemp)
  before=$(xserver_ticks)
  /usr/bin/time -o "$times" -f "%U %S" "$@" >"$printed" 2>/dev/null || true
  after=$(xserver_ticks)
  out=$(tail -n 1 "$times")
  frames=$(awk '/frames-shown/ { n = $2 } END { print n + 0 }' "$printed")
  rm -f "$times" "$printed"
  awk -v o="$out" -v b="$before" -v a="$after" -v t="$tick" -v f="$frames" \
    'BEGIN { split(o, u, " "); printf "%.2f %.2f %d\n", u[1] + u[2], (a - b) / t, f }'
}

echo "clip: $clip"
echo "(a) first frame, median of $runs runs"
"$ours" "$clip" >/dev/null 2>&1 || { echo "bench_player_playback cannot play the clip"; exit 1; }
mpv "${mpv_args[@]}" --frames=1 "$clip" >/dev/null 2>&1 # warm the caches once
lua=$root/bench/player/first_frame.lua
ours_ff=() mpv_ff=() ours_open=() ours_all=() mpv_all=()
for _ in $(seq "$runs"); do
  # Launch to first frame: the program prints the wall clock when it has its first frame.
  start=$(date +%s%3N)
  out=$("$ours" "$clip" 2>/dev/null)
  ours_ff+=($(($(awk '/first-frame-epoch-ms/ { print $2 }' <<<"$out") - start)))
  ours_open+=("$(awk '/open-to-first-frame-ms/ { print $2 }' <<<"$out")")
  start=$(date +%s%3N)
  out=$(mpv "${mpv_args[@]}" --script="$lua" "$clip" 2>/dev/null)
  mpv_ff+=($(($(awk '/first-frame-epoch-ms/ { print $2 }' <<<"$out") - start)))
  # The whole process: start, first frame, closing.
  ours_all+=("$(wall_ms "$ours" "$clip")")
  mpv_all+=("$(wall_ms mpv "${mpv_args[@]}" --frames=1 "$clip")")
done
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
o=$(printf '%s\n' "${ours_ff[@]}" | median); m=$(printf '%s\n' "${mpv_ff[@]}" | median)
oa=$(printf '%s\n' "${ours_all[@]}" | median); ma=$(printf '%s\n' "${mpv_all[@]}" | median)
oo=$(printf '%s\n' "${ours_open[@]}" | median)
printf '  launch to first frame: ours %s ms, mpv %s ms, ratio %s (ours in-process, open to first frame: %s ms)\n' \
  "$o" "$m" "$(ratio "$o" "$m")" "$oo"
printf '  whole process (exit after the first frame): ours %s ms, mpv %s ms, ratio %s\n' "$oa" "$ma" "$(ratio "$oa" "$ma")"

echo "(b) CPU over $seconds s of playback, median of $cpu_runs (process, X server, frames shown)"
# mpv drops frames its output cannot show in time; the second mpv run shows every frame, the
# same work as ours.
frames_lua=$root/bench/player/frames_shown.lua
ours_cpu=() ours_x=() ours_f=() mpv_cpu=() mpv_x=() mpv_f=() all_cpu=() all_x=() all_f=()
for _ in $(seq "$cpu_runs"); do
  read -r c x f < <(cpu_s "$ours" "$clip" --seconds "$seconds")
  ours_cpu+=("$c"); ours_x+=("$x"); ours_f+=("$f")
  read -r c x f < <(cpu_s mpv "${mpv_args[@]}" --length="$seconds" --script="$frames_lua" "$clip")
  mpv_cpu+=("$c"); mpv_x+=("$x"); mpv_f+=("$f")
  read -r c x f < <(cpu_s mpv "${mpv_args[@]}" --framedrop=no --length="$seconds" --script="$frames_lua" "$clip")
  all_cpu+=("$c"); all_x+=("$x"); all_f+=("$f")
done
row() { # label cpu[] x[] frames[] as space-separated lists
  local c x f
  c=$(tr ' ' '\n' <<<"$2" | median); x=$(tr ' ' '\n' <<<"$3" | median); f=$(tr ' ' '\n' <<<"$4" | median)
  printf '  %-28s %6.2f s (X server %5.2f s), %4d frames shown, %5.1f ms CPU per frame shown\n' \
    "$1" "$c" "$x" "$f" "$(awk -v c="$c" -v f="$f" 'BEGIN { printf "%.1f", (f > 0) ? 1000 * c / f : 0 }')"
  echo "$c $x $f" >"$tmp_rows/$5"
}
tmp_rows=$(mktemp -d)
row "ours:" "${ours_cpu[*]}" "${ours_x[*]}" "${ours_f[*]}" ours
row "mpv:" "${mpv_cpu[*]}" "${mpv_x[*]}" "${mpv_f[*]}" mpv
row "mpv, every frame shown:" "${all_cpu[*]}" "${all_x[*]}" "${all_f[*]}" all
ratios() { # a b: process ratio, with the X server, per frame shown
  read -r ac ax af <"$tmp_rows/$1"; read -r bc bx bf <"$tmp_rows/$2"
  awk -v ac="$ac" -v ax="$ax" -v af="$af" -v bc="$bc" -v bx="$bx" -v bf="$bf" 'BEGIN {
    printf "process %.2f, with the X server %.2f, per frame shown %.2f\n",
      ac / bc, (ac + ax) / (bc + bx), (af > 0 && bf > 0) ? (ac / af) / (bc / bf) : 0 }'
}
echo "  ours / mpv:                  $(ratios ours mpv)"
echo "  ours / mpv every frame:      $(ratios ours all)"
rm -rf "$tmp_rows"
