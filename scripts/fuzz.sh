#!/usr/bin/env bash
# Builds the fuzz targets with clang (libFuzzer, AddressSanitizer, UndefinedBehaviorSanitizer)
# in build-fuzz/, replays every kept input of tests/fuzz/<target>/ (seeds and the inputs of
# fixed crashes), then fuzzes each target for SECONDS seconds (default 60), one at a time.
# Prints the executions and crashes of each target; exits non-zero when any input crashed.
#   bash scripts/fuzz.sh [SECONDS]
# A crashing input is saved as build-fuzz/crashes/<target>/crash-<sha1>; once the bug is
# fixed, keep it as tests/fuzz/<target>/regressions/<short name>. The corpus grown by earlier
# runs stays in build-fuzz/corpus/<target>/ and is reused.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib/common.sh"

seconds=${1:-60}
[[ $seconds =~ ^[0-9]+$ && $seconds -gt 0 ]] || die "usage: scripts/fuzz.sh [SECONDS]"

targets=(service_records store_frames store_records download_names app_settings app_links)
# Largest input tried per target: answers and settings files are bigger than names and links.
declare -A max_len=([service_records]=16384 [app_settings]=16384 [download_names]=1024)

command -v clang++ >/dev/null || die "clang is needed: run scripts/setup.sh"
build="$ROOT/build-fuzz"
if [[ ! -f $build/build.ninja ]]; then
  say "configuring build-fuzz/ (clang)"
  CC=clang CXX=clang++ cmake -S "$ROOT" -B "$build" -G Ninja -DTAVORA_FUZZ=ON \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
say "building the fuzz targets"
ninja -C "$build" -j2 tavora_fuzz_targets >/dev/null

# Leaks are reported only at exit (Qt keeps a few process-wide objects on purpose); the
# sanitizers stop at the first report, with a stack.
export ASAN_OPTIONS="detect_leaks=0:abort_on_error=1:symbolize=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export QT_QPA_PLATFORM=offscreen

failed=0
report=()
for target in "${targets[@]}"; do
  program="$build/tests/fuzz/${target}_fuzz"
  kept="$ROOT/tests/fuzz/$target"
  corpus="$build/corpus/$target"
  crashes="$build/crashes/$target"
  log="$build/logs/$target.log"
  mkdir -p "$corpus" "$crashes" "$(dirname "$log")"

  # Every kept input once: a fixed crash must stay fixed.
  mapfile -t inputs < <(find "$kept" -type f | sort)
  [[ ${#inputs[@]} -gt 0 ]] || die "no kept inputs in tests/fuzz/$target"
  replay="ok"
  if ! "$program" "${inputs[@]}" >"$log.replay" 2>&1; then
    replay="FAILED (see $log.replay)"
    failed=1
  fi

  say "fuzzing $target for ${seconds}s"
  status=0
  "$program" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -max_len="${max_len[$target]:-4096}" -print_final_stats=1 \
    -artifact_prefix="$crashes/" "$corpus" "$kept" >"$log" 2>&1 || status=$?
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  found=0
  if [[ $status -ne 0 ]]; then
    found=1
    failed=1
    artifact=$(sed -n 's/.*Test unit written to \(.*\)$/\1/p' "$log" | tail -1)
    report+=("$(printf '%-16s %12s executions  %d crash  kept inputs %s  %s' "$target" "${runs:-?}" \
      "$found" "$replay" "input: ${artifact:-see $log}")")
  else
    report+=("$(printf '%-16s %12s executions  %d crashes  kept inputs %s' "$target" "${runs:-?}" \
      "$found" "$replay")")
  fi
done

printf '\nfuzzing, %ss per target:\n' "$seconds"
printf '  %s\n' "${report[@]}"
exit "$failed"
