# Debian packages of scripts/packages.txt. apt is skipped entirely when all are installed.

missing_packages() {
  local wanted
  mapfile -t wanted < <(grep -v -e '^\s*#' -e '^\s*$' "$ROOT/scripts/packages.txt")
  # Every wanted package that dpkg does not list as installed ("ii"), unknown ones included.
  comm -23 <(printf '%s\n' "${wanted[@]}" | sort -u) \
    <(dpkg-query -W -f='${db:Status-Abbrev} ${Package}\n' "${wanted[@]}" 2>/dev/null \
        | awk '$1 == "ii" { print $2 }' | sort -u)
}

install_packages() {
  local missing
  mapfile -t missing < <(missing_packages)
  if [[ ${#missing[@]} -eq 0 ]]; then
    say "Debian packages: all installed"
    return
  fi
  say "Debian packages: installing ${missing[*]}"
  as_root env DEBIAN_FRONTEND=noninteractive apt-get update -q
  as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
}
