#!/usr/bin/env bash
# Scrolls a listing grid of 1,000 posters end to end under Xvfb and prints the paint time per
# frame and the memory used. Usage: bash bench/listing/run.sh [build-dir]
# (needs ninja -C build bench_listing_scroll tavora-dev-service, and the set-up's certificates)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$root/build}
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1920x1080x24" bash "$0" "$@"
fi
export TAVORA_TEST_CERTS=${TAVORA_TEST_CERTS:-$root/.local/certs}
export TAVORA_MEDIA_DIR=${TAVORA_MEDIA_DIR:-$root/.local/media}
export TAVORA_FONTS_DIR=${TAVORA_FONTS_DIR:-$root/.local/fonts}
export TAVORA_DEV_SERVICE=${TAVORA_DEV_SERVICE:-$build/tools/dev_service/tavora-dev-service}
exec "$build/bench/listing/bench_listing_scroll"
