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
  # Reconfigures when a CMakeLists.txt changed. CMake 3.25's AUTOMOC under Ninja then misses
  # headers added to a file list since its last run (the moc step is not dirty), so every moc
  # step whose settings were rewritten by the reconfigure is made to run again.
  ninja -C "$build" build.ninja >/dev/null
  local info stamp
  while IFS= read -r info; do
    stamp="${info%/CMakeFiles/*}/$(basename "$(dirname "$info")" .dir)/timestamp"
    if [[ -f $stamp && $info -nt $stamp ]]; then
      rm -f "$stamp"
    fi
  done < <(find "$build" -path '*/CMakeFiles/*_autogen.dir/AutogenInfo.json')
  say "building ${*:-everything}"
  ninja -C "$build" -j2 "$@"
}
