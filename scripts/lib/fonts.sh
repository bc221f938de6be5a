# Vazirmatn TTF files from the npm package, with their licence (OFL.txt), into .local/fonts/.
VAZIRMATN_VERSION=33.0.3

install_fonts() {
  local dest="$LOCAL_DIR/fonts"
  if [[ -f $dest/Vazirmatn-Regular.ttf && -f $dest/Vazirmatn-Bold.ttf && -f $dest/OFL.txt ]]; then
    say "fonts: present"
    return
  fi
  say "fonts: fetching vazirmatn@$VAZIRMATN_VERSION"
  local tmp
  tmp=$(mktemp -d)
  (cd "$tmp" && npm pack "vazirmatn@$VAZIRMATN_VERSION" --silent >/dev/null)
  tar -xzf "$tmp"/vazirmatn-*.tgz -C "$tmp" package/fonts/ttf package/OFL.txt package/AUTHORS.txt
  mkdir -p "$dest"
  cp "$tmp"/package/fonts/ttf/*.ttf "$tmp"/package/OFL.txt "$tmp"/package/AUTHORS.txt "$dest/"
  rm -rf "$tmp"
}
