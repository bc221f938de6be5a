# The build folder: build/, or build-asan/ (AddressSanitizer and UndefinedBehaviorSanitizer)
# when TAVORA_SANITIZE=1.
build_dir() {
  if [[ ${TAVORA_SANITIZE:-0} == 1 ]]; then
    echo "$ROOT/build-asan"
  else
    echo "$ROOT/build"
  fi
}

# Configures the build folder with Ninja once and builds the given targets (everything when none).
build_targets() {
  local build
  build="$(build_dir)"
  if [[ ! -f $build/build.ninja ]]; then
    say "configuring ${build#"$ROOT"/}/"
    local options=()
    [[ ${TAVORA_SANITIZE:-0} == 1 ]] && options+=(-DTAVORA_SANITIZE=ON)
    cmake -S "$ROOT" -B "$build" -G Ninja "${options[@]}" >/dev/null
  fi
  say "building ${*:-everything}"
  ninja -C "$build" -j2 "$@"
}
