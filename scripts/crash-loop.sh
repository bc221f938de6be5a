#!/usr/bin/env bash
# Kills a headless client with SIGKILL at a random moment while it stores download records and
# downloads their files from the stand-in's media port, then reopens the store and the download
# folder and checks them against the client's journal of finished writes.
#   bash scripts/crash-loop.sh [ROUNDS] [--hand-written-store]
# ROUNDS defaults to 100. --hand-written-store begins from a store file written here, frame by
# frame, in the store's file format (records, a deletion, a text-keyed entry and a torn tail).
# Prints each round's kill point and check; exits 1 on any failure.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib/common.sh"

rounds=100
hand_written=0
for arg in "$@"; do
  case $arg in
    --hand-written-store) hand_written=1 ;;
    ''|*[!0-9]*) die "usage: crash-loop.sh [ROUNDS] [--hand-written-store]" ;;
    *) rounds=$arg ;;
  esac
done
bandwidth=${TAVORA_CRASH_LOOP_BANDWIDTH:-500000}   # bytes per second: a file takes 0.1 to 0.9 s
longest_ms=${TAVORA_CRASH_LOOP_MAX_MS:-2500}       # the latest kill moment of a round

driver=${TAVORA_CRASH_LOOP_DRIVER:-}
service=${TAVORA_DEV_SERVICE:-}
if [[ -z $driver || -z $service ]]; then
  source "$ROOT/scripts/lib/build.sh"
  build_targets tavora-crash-loop tavora-dev-service
  driver=$ROOT/build/tools/crash_loop/tavora-crash-loop
  service=$ROOT/build/tools/dev_service/tavora-dev-service
fi
certs=${TAVORA_TEST_CERTS:-$LOCAL_DIR/certs}
[[ -f $certs/server.pem ]] || die "no certificates in $certs (run scripts/setup.sh)"

work=$(mktemp -d "${TMPDIR:-/tmp}/tavora-crash-loop.XXXXXX")
store=$work/store
downloads=$work/downloads
journal=$work/journal
mkdir -p "$store" "$downloads"
service_pid=
driver_pid=
cleanup() {
  [[ -n $driver_pid ]] && kill -KILL "$driver_pid" 2>/dev/null || true
  stop_processes "$service_pid"
  if [[ ${failures:-1} -eq 0 ]]; then rm -rf "$work"; else say "kept for a look: $work"; fi
}
trap cleanup EXIT

"$service" --port 0 --media-port 0 --cert "$certs/server.pem" --key "$certs/server.key" \
  --ca "$certs/ca.pem" --data "$ROOT/tools/dev_service/fixtures" --media "${TAVORA_MEDIA_DIR:-$LOCAL_DIR/media}" \
  --bandwidth "$bandwidth" >"$work/ports.json" 2>"$work/service.log" &
service_pid=$!
for _ in $(seq 100); do
  [[ -s $work/ports.json ]] && break
  kill -0 "$service_pid" 2>/dev/null || die "the stand-in service did not start: $(cat "$work/service.log")"
  sleep 0.1
done
media_port=$(grep -o '"mediaPort":[0-9]*' "$work/ports.json" | cut -d: -f2)
[[ -n $media_port ]] || die "the stand-in service did not report its media port"
media="http://127.0.0.1:$media_port"

if [[ $hand_written -eq 1 ]]; then
  # The store's frames, written straight from the file format: length (u32 LE, whole frame),
  # key (0 + u32 LE, or 1 + length byte + UTF-8), value (absent in a deletion; type byte 32
  # and the record: a field count and (number, text) pairs, a text being 0 when absent or
  # 4 + u32 LE length + UTF-8), CRC-32 of all that (u32 LE).
  python3 - "$store/video-storage.store" "$journal" "$media" <<'PY'
import struct, sys, zlib
store, journal, media = sys.argv[1:]
def text(s):
    if s is None:
        return b"\0"
    b = s.encode()
    return b"\4" + struct.pack("<I", len(b)) + b
def record(fields):
    out = b"\x20" + bytes([len(fields)])
    for number, value in fields:
        out += bytes([number]) + text(value)
    return out
def frame(key, value=b""):
    body = (b"\0" + struct.pack("<I", key)) if isinstance(key, int) else (b"\1" + bytes([len(key)]) + key)
    head = struct.pack("<I", 4 + len(body) + len(value) + 4) + body + value
    return head + struct.pack("<I", zlib.crc32(head))
rows = [("h0-70000", "فیلم دستی", 70000), ("h1-120000", "حذف‌شده", 120000),
        ("h2-90000", "سریال دستی", 90000), ("h3-150000", "بی‌پوستر", 150000)]
data = b""
with open(journal, "w") as j:
    for key, (rid, title, size) in enumerate(rows):
        url = f"{media}/generated/{size}.bin"
        fields = [(0, rid), (1, title), (2, None), (3, url), (4, None if key == 3 else f"{media}/p{key}.jpg"),
                  (5, rid + ".bin")]
        if key == 2:
            fields = list(reversed(fields))  # pairs in any order read back by their numbers
        data += frame(key, record(fields))
        j.write(f"add\t{rid}\t{url}\t{title}\n")
    data += frame(1)  # h1 deleted
    j.write("deleting\th1-120000\ndeleted\th1-120000\n")
    data += frame(b"note", b"\4" + struct.pack("<I", 5) + b"other")  # another tool's entry
    torn = frame(9, record([(0, "torn-1"), (3, "x")]))
    data += torn[: len(torn) // 2]  # a write cut by a crash
with open(store, "wb") as f:
    f.write(data)
PY
  say "began from a hand-written store of $(stat -c %s "$store/video-storage.store") bytes"
fi

failures=0
for ((round = 1; round <= rounds; round++)); do
  kill_ms=$((100 + RANDOM % longest_ms))
  "$driver" run "$store" "$downloads" "$journal" "$media" "$round" "$RANDOM" >"$work/run.log" 2>&1 &
  driver_pid=$!
  sleep "$(printf '%d.%03d' $((kill_ms / 1000)) $((kill_ms % 1000)))"
  if ! kill -0 "$driver_pid" 2>/dev/null; then
    wait "$driver_pid" && status=0 || status=$?
    driver_pid=
    echo "round $round/$rounds: the client ended by itself (exit $status) before the kill"
    sed 's/^/    /' "$work/run.log"
    failures=$((failures + 1))
    continue
  fi
  kill -KILL "$driver_pid"
  wait "$driver_pid" 2>/dev/null || true
  driver_pid=
  last=$(tail -n 1 "$journal" 2>/dev/null | cut -f1,2 | tr '\t' ' ')
  parts=$(find "$downloads" -name '*.part' | wc -l)
  if "$driver" check "$store" "$downloads" "$journal" >"$work/check.log" 2>&1; then
    echo "round $round/$rounds: killed at ${kill_ms} ms (last finished: ${last:-nothing}; parts left: $parts): ok"
  else
    failures=$((failures + 1))
    echo "round $round/$rounds: killed at ${kill_ms} ms (last finished: ${last:-nothing}; parts left: $parts): FAILED"
    grep -E '^(FAIL|checked)' "$work/check.log" | sed 's/^/    /' || sed 's/^/    /' "$work/check.log"
  fi
done
summary=$(tail -n 1 "$work/check.log" 2>/dev/null || true)
echo "crash loop: $rounds rounds, $failures failures (last check: ${summary:-none})"
[[ $failures -eq 0 ]]
