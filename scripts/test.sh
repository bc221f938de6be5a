#!/usr/bin/env bash
# Sets up, builds everything and runs the whole test suite under Xvfb, in a private D-Bus
# session with an unlocked gnome-keyring (a real Secret Service for the credential store).
# A fresh certificate set is made for every run. Extra arguments go to ctest ("-L unit").
# The whole suite (no arguments) is followed by a short run of every fuzz target (fuzz.sh).
#   --sanitize (first argument): the same run from build-asan/, every program built with
#   AddressSanitizer and UndefinedBehaviorSanitizer; any report fails the run.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib/common.sh"
source "$ROOT/scripts/lib/build.sh"
source "$ROOT/scripts/lib/certs.sh"
source "$ROOT/scripts/lib/sanitizers.sh"

sanitize=0
if [[ ${1:-} == --sanitize ]]; then
  sanitize=1
  shift
fi
export TAVORA_SANITIZE=$sanitize
build="$(build_dir)"

bash "$ROOT/scripts/setup.sh"
build_targets

rm -rf "$build/test-certs"
make_certs "$build/test-certs"

# Tests get a home of their own, so they never touch the user's keyring, documents or config.
test_home="$build/test-home"
rm -rf "$test_home"
mkdir -p "$test_home/home" "$test_home/data" "$test_home/config" "$test_home/cache" "$test_home/run"
chmod 700 "$test_home/run"
export HOME="$test_home/home" XDG_DATA_HOME="$test_home/data" XDG_CONFIG_HOME="$test_home/config" \
  XDG_CACHE_HOME="$test_home/cache" XDG_RUNTIME_DIR="$test_home/run"
export TAVORA_TEST_CERTS="$build/test-certs" TAVORA_MEDIA_DIR="$LOCAL_DIR/media" \
  TAVORA_FONTS_DIR="$LOCAL_DIR/fonts"
[[ $sanitize == 1 ]] && sanitizer_environment "$build/sanitizer-reports"

say "running the tests"
status=0
dbus-run-session -- xvfb-run -a -s "-screen 0 1920x1080x24" \
  bash "$ROOT/scripts/lib/test-session.sh" "$@" || status=$?

if [[ $sanitize == 1 ]]; then
  sanitizer_verdict "$build/sanitizer-reports" || status=1
# After the whole suite (not after a chosen few, "-R regex" or "-L label"), each fuzz target
# runs for TAVORA_FUZZ_SECONDS seconds (default 15) in its own clang build, build-fuzz/.
# TAVORA_NO_FUZZ=1 leaves it out.
elif [[ $# -eq 0 && ${TAVORA_NO_FUZZ:-0} != 1 ]]; then
  say "fuzzing"
  bash "$ROOT/scripts/fuzz.sh" "${TAVORA_FUZZ_SECONDS:-15}" || status=1
fi
exit "$status"
