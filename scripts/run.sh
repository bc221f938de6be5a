#!/usr/bin/env bash
# Sets up, builds and starts Tavora against the local stand-in service. The service runs for
# as long as the window is open. Extra arguments go to the client.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib/common.sh"
source "$ROOT/scripts/lib/build.sh"
source "$ROOT/scripts/lib/settings.sh"

bash "$ROOT/scripts/setup.sh"
build_targets tavora tavora-dev-service

log_dir="$ROOT/build/dev-service"
mkdir -p "$log_dir"
rm -f "$log_dir/client.pid"
say "starting the stand-in service (HTTPS $SERVICE_PORT, decoy $DECOY_PORT, media $MEDIA_PORT)"
"$ROOT/build/tools/dev_service/tavora-dev-service" \
  --port "$SERVICE_PORT" --decoy-port "$DECOY_PORT" --media-port "$MEDIA_PORT" \
  --cert "$LOCAL_DIR/certs/server.pem" --key "$LOCAL_DIR/certs/server.key" \
  --ca "$LOCAL_DIR/certs/ca.pem" \
  --data "$ROOT/tools/dev_service/fixtures" --media "$LOCAL_DIR/media" \
  --marker "$(settings_value ingressMarker)" --gate-pass "$(settings_value gatePass)" \
  >"$log_dir/ports.json" 2>"$log_dir/stderr.log" &
service_pid=$!
client_pid=
trap 'stop_processes "$client_pid" "$service_pid"' EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

# The service prints its ports once it listens.
for _ in $(seq 100); do
  [[ -s $log_dir/ports.json ]] && break
  kill -0 "$service_pid" 2>/dev/null || die "the stand-in service did not start: $(cat "$log_dir/stderr.log")"
  sleep 0.1
done
[[ -s $log_dir/ports.json ]] || die "the stand-in service did not report its ports"

export TAVORA_FONTS_DIR="$LOCAL_DIR/fonts"
client=("$ROOT/build/src/tavora" --settings "$LOCAL_DIR/settings.json" "$@")
if [[ -z ${DISPLAY:-} && -z ${WAYLAND_DISPLAY:-} ]]; then
  say "no display: running under xvfb-run"
  client=(xvfb-run -a -s "-screen 0 1920x1080x24" "${client[@]}")
fi
# In the background, so that a signal to this script reaches the traps at once.
"${client[@]}" &
client_pid=$!
echo "$client_pid" > "$log_dir/client.pid"
status=0
wait "$client_pid" || status=$?
client_pid=
exit "$status"
