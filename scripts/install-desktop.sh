#!/usr/bin/env bash
# Registers Tavora with the desktop for this user: the menu entry, its icon, and Tavora as the
# handler of "tavora://" links (the payment page hands its result back through one).
#
#   bash scripts/install-desktop.sh              install (or refresh) the entry
#   bash scripts/install-desktop.sh --uninstall  remove it again
#
# The entry starts "tavora" from PATH. When no "tavora" is on PATH, the absolute path of this
# tree's build (build/src/tavora) is written instead. TAVORA_EXEC=/path/to/tavora chooses
# another binary. Honours XDG_DATA_HOME and XDG_CONFIG_HOME.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib/common.sh"

data_home="${XDG_DATA_HOME:-$HOME/.local/share}"
apps_dir="$data_home/applications"
icon_dir="$data_home/icons/hicolor/512x512/apps"
entry="$apps_dir/tavora.desktop"
scheme="x-scheme-handler/tavora"

refresh_caches() {
  if command -v update-desktop-database >/dev/null; then
    update-desktop-database "$apps_dir" || say "update-desktop-database failed; the entry is still installed"
  fi
}

if [[ ${1:-} == --uninstall ]]; then
  rm -f "$entry" "$icon_dir/tavora.png"
  mimeapps="${XDG_CONFIG_HOME:-$HOME/.config}/mimeapps.list"
  if [[ -f $mimeapps ]]; then
    sed -i "\|^$scheme=tavora.desktop;\?\$|d" "$mimeapps"
  fi
  [[ -d $apps_dir ]] && refresh_caches
  say "removed $entry"
  exit 0
elif [[ -n ${1:-} ]]; then
  die "unknown option: $1 (use --uninstall or nothing)"
fi

# What the entry runs.
if [[ -n ${TAVORA_EXEC:-} ]]; then
  exec_path="$TAVORA_EXEC"
elif command -v tavora >/dev/null; then
  exec_path="tavora"
elif [[ -x $ROOT/build/src/tavora ]]; then
  exec_path="$ROOT/build/src/tavora"
  say "no tavora on PATH; the entry runs $exec_path"
else
  die "no tavora on PATH and no build at $ROOT/build/src/tavora (build it first: bash scripts/run.sh)"
fi
# Launchers split Exec on spaces and give some characters a meaning of their own.
if [[ ! $exec_path =~ ^[A-Za-z0-9/._+-]+$ ]]; then
  die "the path $exec_path has characters a desktop entry cannot hold; put tavora on PATH instead"
fi

mkdir -p "$apps_dir" "$icon_dir"
install -m 0644 "$ROOT/assets/images/png/logo.png" "$icon_dir/tavora.png"
# Written beside, checked, then moved in place, so a half-written entry is never seen.
tmp_dir="$(mktemp -d)"
trap 'rm -rf "$tmp_dir"' EXIT
sed -e "s|^Exec=tavora %u\$|Exec=$exec_path %u|" "$ROOT/assets/desktop/tavora.desktop" >"$tmp_dir/tavora.desktop"
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$tmp_dir/tavora.desktop" || die "the entry does not validate"
fi
chmod 0644 "$tmp_dir/tavora.desktop"
mv -f "$tmp_dir/tavora.desktop" "$entry"

refresh_caches
if command -v xdg-mime >/dev/null; then
  xdg-mime default tavora.desktop "$scheme"
else
  die "xdg-mime is missing (Debian package xdg-utils); tavora:// links would not reach Tavora"
fi
say "installed $entry; tavora:// links now open Tavora"
