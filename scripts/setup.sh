#!/usr/bin/env bash
# Prepares this machine for building, running and testing Tavora. Safe to run again: every
# step does its work only when something is missing.
#   Debian packages of scripts/packages.txt, Vazirmatn fonts (.local/fonts), certificates
#   (.local/certs), test media (.local/media) and the client's settings (.local/settings.json).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib/common.sh"
source "$ROOT/scripts/lib/packages.sh"
source "$ROOT/scripts/lib/fonts.sh"
source "$ROOT/scripts/lib/certs.sh"
source "$ROOT/scripts/lib/media.sh"
source "$ROOT/scripts/lib/settings.sh"

command -v node >/dev/null && command -v npm >/dev/null || die "Node.js and npm are needed"
install_packages
mkdir -p "$LOCAL_DIR"
install_fonts
make_certs "$LOCAL_DIR/certs"
make_media
write_settings
