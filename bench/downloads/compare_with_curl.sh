#!/usr/bin/env bash
# Downloads one large generated file from the stand-in service's media port (no bandwidth
# limit) with the engine and with curl, and prints wall time, throughput and CPU time of
# each whole process.   bench/downloads/compare_with_curl.sh [build dir] [bytes]
set -euo pipefail
BUILD=${1:-build}
BYTES=${2:-1073741824}
SERVICE="$BUILD/tools/dev_service/tavora-dev-service"
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
CERTS=${TAVORA_TEST_CERTS:-$ROOT/.local/certs}
OUT=$(mktemp -d)
trap 'kill "$SERVICE_PID" 2>/dev/null || true; rm -rf "$OUT"' EXIT

"$SERVICE" --port 0 --decoy-port 0 --media-port 0 --cert "$CERTS/server.pem" --key "$CERTS/server.key" \
  --ca "$CERTS/ca.pem" >"$OUT/ports.json" 2>"$OUT/service.log" &
SERVICE_PID=$!
for _ in $(seq 50); do grep -q mediaPort "$OUT/ports.json" 2>/dev/null && break; sleep 0.1; done
PORT=$(sed -n 's/.*"mediaPort":\([0-9]*\).*/\1/p' "$OUT/ports.json")
URL="http://127.0.0.1:$PORT/generated/$BYTES.bin"
echo "file: $BYTES bytes from $URL"

measure() {  # name, command...
  local name=$1; shift
  sync; rm -f "$OUT"/bench.bin "$OUT"/curl.bin
  /usr/bin/time -f "%e %U %S" -o "$OUT/time.txt" "$@" >/dev/null
  read -r wall user sys <"$OUT/time.txt"
  awk -v n="$name" -v b="$BYTES" -v w="$wall" -v u="$user" -v s="$sys" \
    'BEGIN { printf "%-7s wall %6.2f s  %7.1f MiB/s  cpu user %5.2f s sys %5.2f s (%.2f s)\n", n, w, b/w/1048576, u, s, u+s }'
}
for round in ${ROUNDS:-1 2 3}; do
  measure engine "$BUILD/bench/downloads/bench_download_engine" "$URL" "$OUT"
  measure curl curl -s -o "$OUT/curl.bin" "$URL"
done
