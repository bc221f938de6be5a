#!/usr/bin/env bash
# Takes one picture of every page of the client: starts the stand-in service on free ports and
# runs the screenshot tour (tools/screenshots) on a private Xvfb screen.
# Usage: bash scripts/screenshots.sh [OUT_DIR]   (default build/screenshots)
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib/common.sh"
source "$ROOT/scripts/lib/build.sh"
source "$ROOT/scripts/lib/settings.sh"
out=$(realpath -m "${1:-$ROOT/build/screenshots}")
settle=${TAVORA_SCREENSHOT_SETTLE:-4}

bash "$ROOT/scripts/setup.sh"
build_targets tavora-screenshots tavora-dev-service

# A folder of this run: the service's ports and log, and a copy of the settings that points at
# the ports it chose (it holds a private key: mode 0600, removed at the end).
work=$(mktemp -d "$ROOT/build/screenshots-run.XXXXXX")
service_pid=
trap 'stop_processes "$service_pid"; rm -rf "$work"' EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

say "starting the stand-in service on free ports"
"$ROOT/build/tools/dev_service/tavora-dev-service" \
  --port 0 --decoy-port 0 --media-port 0 \
  --cert "$LOCAL_DIR/certs/server.pem" --key "$LOCAL_DIR/certs/server.key" \
  --ca "$LOCAL_DIR/certs/ca.pem" \
  --data "$ROOT/tools/dev_service/fixtures" --media "$LOCAL_DIR/media" \
  --marker "$(settings_value ingressMarker)" --gate-pass "$(settings_value gatePass)" \
  >"$work/ports.json" 2>"$work/service.log" &
service_pid=$!
for _ in $(seq 100); do
  [[ -s $work/ports.json ]] && break
  kill -0 "$service_pid" 2>/dev/null || die "the stand-in service did not start: $(cat "$work/service.log")"
  sleep 0.1
done
[[ -s $work/ports.json ]] || die "the stand-in service did not report its ports"

(
  umask 077
  PORTS="$work/ports.json" SETTINGS_IN="$LOCAL_DIR/settings.json" SETTINGS_OUT="$work/settings.json" node -e '
const fs = require("fs");
const env = process.env;
const ports = JSON.parse(fs.readFileSync(env.PORTS, "utf8"));
const settings = JSON.parse(fs.readFileSync(env.SETTINGS_IN, "utf8"));
settings.candidates[0].host = `localhost:${ports.decoyPort}`;
settings.candidates[1].host = `localhost:${ports.port}`;
fs.writeFileSync(env.SETTINGS_OUT, JSON.stringify(settings), { mode: 0o600 });
'
)

mkdir -p "$out"
rm -f "$out"/[0-9][0-9]-*.png
export TAVORA_FONTS_DIR="$LOCAL_DIR/fonts"
# The tour is built in its own folder: it loads the video back end from beside the program.
export TAVORA_PLAYER_MODULE_DIR="$ROOT/build/src"
say "touring the pages (about a minute and a half)"
# The tour signs in as the stand-in's demo viewer: it gets a home, a D-Bus session and an
# unlocked Secret Service of its own, so it never touches (or waits on) the user's keyring.
tour_home="$work/home"
mkdir -p "$tour_home/home" "$tour_home/data" "$tour_home/config" "$tour_home/cache" "$tour_home/run"
chmod 700 "$tour_home/run"
export HOME="$tour_home/home" XDG_DATA_HOME="$tour_home/data" XDG_CONFIG_HOME="$tour_home/config" \
  XDG_CACHE_HOME="$tour_home/cache" XDG_RUNTIME_DIR="$tour_home/run"
dbus-run-session -- bash -c '
  eval "$(printf tavora-tour | gnome-keyring-daemon --unlock --components=secrets)"
  export GNOME_KEYRING_CONTROL="${GNOME_KEYRING_CONTROL:-$XDG_RUNTIME_DIR/keyring}"
  exec "$@"' tour \
  xvfb-run -a -s "-screen 0 1920x1080x24" \
  "$ROOT/build/tools/screenshots/tavora-screenshots" --settings "$work/settings.json" \
  --out "$out" --settle "$settle"
say "pictures: $out"
