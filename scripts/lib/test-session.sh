#!/usr/bin/env bash
# Inside the test session (D-Bus and X already up): unlock a keyring, then run ctest.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"

# The daemon creates and unlocks the "login" keyring in the test home; it prints its control
# variables only when it cannot use $XDG_RUNTIME_DIR.
eval "$(printf 'tavora-test' | gnome-keyring-daemon --unlock --components=secrets)"
export GNOME_KEYRING_CONTROL="${GNOME_KEYRING_CONTROL:-$XDG_RUNTIME_DIR/keyring}"

source "$ROOT/scripts/lib/common.sh"
source "$ROOT/scripts/lib/build.sh"
cd "$(build_dir)"
ctest --output-on-failure "$@"
