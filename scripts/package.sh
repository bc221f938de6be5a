#!/usr/bin/env bash
# Builds the Debian package of the client from the normal build:
#   build/package/tavora_<version>_amd64.deb
# then checks it with lintian (errors fail the script) and validates its desktop entry and
# AppStream file. Install it with: sudo apt install ./build/package/tavora_*_amd64.deb
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib/common.sh"
source "$ROOT/scripts/lib/build.sh"

bash "$ROOT/scripts/setup.sh"
build_targets tavora tavora_install_files

build="$ROOT/build"
rm -rf "$build/package"
say "making the package"
(cd "$build" && cpack --config CPackConfig.cmake >/dev/null)
deb=$(ls "$build"/package/tavora_*_amd64.deb)

say "checking the desktop entry and the AppStream file"
desktop-file-validate "$ROOT/assets/desktop/tavora.desktop"
appstreamcli validate --no-net "$ROOT/packaging/ir.tavora.Tavora.metainfo.xml" >/dev/null

if command -v lintian >/dev/null; then
  say "lintian"
  # Errors fail the package; warnings and notes are shown.
  lintian --fail-on error "$deb"
else
  say "lintian is not installed (scripts/packages.txt lists it); skipped"
fi
say "package: $deb"
echo "$deb"
