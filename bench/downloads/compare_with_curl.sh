#!/usr/bin/env bash
# Downloads one large generated file from the stand-in service's media port (no bandwidth
# limit) with the engine and with curl, round after round in turn, and prints for each round
# and for the medians the throughput and CPU time of each whole process and the engine's
# figures as a ratio of curl's (goals: throughput >= 0.95x, CPU <= 1.2x). Both files are
# compared byte for byte.
# The engine makes a finished file durable (fdatasync) before it reports it done; curl leaves
# it in the page cache. So each round also times curl followed by the same flush of its file
# ("curl+flush", coreutils' sync --data): the two are level there, and the gap between the
# two curl figures is what this machine's disk takes for the flush.
# The files go to a new folder in $TMPDIR (else /tmp): TMPDIR=/dev/shm puts them in memory, where
# the flush costs nothing, to see the two programs without the disk.
#   bench/downloads/compare_with_curl.sh [build dir] [bytes]      (ROUNDS=5 for five rounds)
set -euo pipefail
BUILD=${1:-build}
BYTES=${2:-1073741824}
ROUNDS=${ROUNDS:-3}
SERVICE="$BUILD/tools/dev_service/tavora-dev-service"
ENGINE="$BUILD/bench/downloads/bench_download_engine"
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
echo "file: $BYTES bytes from $URL, $ROUNDS rounds"

measure() {  # name, command... -> appends "MiB/s cpu-seconds" to $OUT/<name>.txt
  local name=$1; shift
  sync
  /usr/bin/time -f "%e %U %S" -o "$OUT/time.txt" "$@" >/dev/null 2>&1
  read -r wall user sys <"$OUT/time.txt"
  awk -v b="$BYTES" -v w="$wall" -v u="$user" -v s="$sys" 'BEGIN { printf "%.1f %.2f\n", b/w/1048576, u+s }' \
    | tee -a "$OUT/$name.txt"
}
ratio_line() {  # label, engine "rate cpu", curl "rate cpu", curl+flush "rate cpu"
  awk -v l="$1" -v e="$2" -v c="$3" -v f="$4" 'BEGIN {
    split(e, E, " "); split(c, C, " "); split(f, F, " ");
    printf "%-8s engine %7.1f MiB/s cpu %5.2f s | curl %7.1f MiB/s cpu %5.2f s | throughput %.2fx (>= 0.95x) cpu %.2fx (<= 1.2x) | curl+flush %7.1f MiB/s: %.2fx\n",
      l, E[1], E[2], C[1], C[2], E[1]/C[1], E[2]/C[2], F[1], E[1]/F[1] }'
}
median() {  # file column
  sort -g -k"$2","$2" "$1" | awk -v c="$2" '{ v[NR] = $c } END { print v[int((NR + 1) / 2)] }'
}
for round in $(seq "$ROUNDS"); do
  rm -f "$OUT"/bench.bin "$OUT"/curl.bin "$OUT"/engine.bin
  if (( round % 2 )); then
    e=$(measure engine "$ENGINE" "$URL" "$OUT")
    mv "$OUT/bench.bin" "$OUT/engine.bin"
    c=$(measure curl curl -s -o "$OUT/curl.bin" "$URL")
  else
    c=$(measure curl curl -s -o "$OUT/curl.bin" "$URL")
    e=$(measure engine "$ENGINE" "$URL" "$OUT")
    mv "$OUT/bench.bin" "$OUT/engine.bin"
  fi
  cmp -s "$OUT/engine.bin" "$OUT/curl.bin" || { echo "round $round: the engine's file differs from curl's" >&2; exit 1; }
  rm -f "$OUT/engine.bin" "$OUT/curl.bin"
  f=$(measure curl-flush sh -c 'curl -s -o "$1" "$2" && sync --data "$1"' sh "$OUT/curl.bin" "$URL")
  ratio_line "round $round" "$e" "$c" "$f"
done
ratio_line "median" "$(median "$OUT/engine.txt" 1) $(median "$OUT/engine.txt" 2)" \
  "$(median "$OUT/curl.txt" 1) $(median "$OUT/curl.txt" 2)" "$(median "$OUT/curl-flush.txt" 1) $(median "$OUT/curl-flush.txt" 2)"
