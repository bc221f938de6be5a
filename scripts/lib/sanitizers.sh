# The AddressSanitizer, LeakSanitizer and UndefinedBehaviorSanitizer settings of
# "scripts/test.sh --sanitize". Every sanitized process (the test programs, the stand-in
# service they start, helper programs) writes its AddressSanitizer and LeakSanitizer report to
# <folder>/asan.<pid> rather than to a console nobody reads, so a report of a child process
# fails the run as well. gcc's UndefinedBehaviorSanitizer writes to the console whatever
# log_path says; with halt_on_error its report ends the process with an error, so the test
# fails and ctest shows the report.

# Exports the sanitizer options; reports go to the (emptied) folder $1.
sanitizer_environment() {
  local reports=$1
  rm -rf "$reports"
  mkdir -p "$reports"
  # Freed memory waits in a quarantine of 16 MB (AddressSanitizer's default is 256 MB) before
  # it is reused, so a use after free of the last 16 MB freed is still caught. With the
  # default, the thread whose free overflowed the quarantine recycled a whole batch of
  # megabyte answers at once: the fault matrix then saw the UI thread held up for 100-150 ms
  # by the sanitizer's own housekeeping, in a row that otherwise stays under 25 ms.
  export ASAN_OPTIONS="halt_on_error=1:detect_leaks=1:check_initialization_order=1:quarantine_size_mb=16:log_path=$reports/asan"
  export LSAN_OPTIONS="suppressions=$ROOT/tests/sanitize/lsan.supp:print_suppressions=0"
  export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
  # The fault matrix's bound on how long the UI thread may be held up: every instruction
  # costs two to three times as much here, so the sanitized run allows twice the ordinary
  # 50 ms. It still fails on work that belongs on a worker (seconds under AddressSanitizer).
  export TAVORA_UI_STALL_MS=${TAVORA_UI_STALL_MS:-100}
}

# Prints every report of the run and fails when there is one.
sanitizer_verdict() {
  local reports=$1 file
  mapfile -t files < <(find "$reports" -type f | sort)
  if [[ ${#files[@]} -eq 0 ]]; then
    say "sanitizers: no report"
    return 0
  fi
  for file in "${files[@]}"; do
    printf '\n===== %s\n' "${file#"$ROOT"/}" >&2
    cat "$file" >&2
  done
  say "sanitizers: ${#files[@]} report(s), listed above"
  return 1
}
