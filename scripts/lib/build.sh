# Configures build/ with Ninja once and builds the given targets (everything when none).
build_targets() {
  if [[ ! -f $ROOT/build/build.ninja ]]; then
    say "configuring build/"
    cmake -S "$ROOT" -B "$ROOT/build" -G Ninja >/dev/null
  fi
  say "building ${*:-everything}"
  ninja -C "$ROOT/build" -j2 "$@"
}
