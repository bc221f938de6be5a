# Short test clips and pictures made with ffmpeg's generated sources, into .local/media/:
#   film-<q>.mkv                 12 s; audio tracks per/eng, subtitle tracks per/eng
#   untagged-<q>.mkv             10 s; two audio and two subtitle tracks without language tags
#   series-s01e0<n>-<q>.mkv      10 s each, n = 1..3, tagged like the film
#   subtitles/<lang>.srt         the subtitle texts
#   images/poster-*, backdrop-*, avatar-*  PNG and JPEG of several sizes, plus logo.svg
#   images/poster-0N.jpg, backdrop-0N.jpg, tile-0N.jpg, person-0N.png, portrait-0N.svg
#                                the stand-in catalogue's pictures (posters, backdrops, term and
#                                collection tiles, people; the portraits are vector drawings)
# for the qualities q = 360, 480, 720, 1080. Each file is made only when missing.
QUALITIES=(360 480 720 1080)

declare -A _WIDTH=([360]=640 [480]=854 [720]=1280 [1080]=1920)
declare -A _BITRATE=([360]=150k [480]=250k [720]=400k [1080]=700k)

_ffmpeg() { ffmpeg -hide_banner -loglevel error -nostdin -y "$@"; }

_write_subtitles() { # dir
  mkdir -p "$1"
  [[ -f $1/per.srt ]] || cat > "$1/per.srt" <<'SRT'
1
00:00:01,000 --> 00:00:03,000
سلام، این زیرنویس فارسی است.

2
00:00:04,000 --> 00:00:06,000
خط دوم زیرنویس آزمایشی

3
00:00:07,000 --> 00:00:09,000
پایان زیرنویس فارسی
SRT
  [[ -f $1/eng.srt ]] || cat > "$1/eng.srt" <<'SRT'
1
00:00:01,000 --> 00:00:03,000
Hello, these are English subtitles.

2
00:00:04,000 --> 00:00:06,000
Second test subtitle line

3
00:00:07,000 --> 00:00:09,000
End of English subtitles
SRT
}

# _clip OUT QUALITY SECONDS LABEL TAGGED(0/1) TONE
_clip() {
  local out=$1 q=$2 secs=$3 label=$4 tagged=$5 tone=$6
  [[ -f $out ]] && return
  local subs="$LOCAL_DIR/media/subtitles" tags=()
  if [[ $tagged -eq 1 ]]; then
    tags=(-metadata:s:a:0 language=per -metadata:s:a:0 title=Persian
          -metadata:s:a:1 language=eng -metadata:s:a:1 title=English
          -metadata:s:s:0 language=per -metadata:s:s:0 title=Persian
          -metadata:s:s:1 language=eng -metadata:s:s:1 title=English)
  fi
  _ffmpeg \
    -f lavfi -i "testsrc2=size=${_WIDTH[$q]}x$q:rate=24:duration=$secs" \
    -f lavfi -i "sine=frequency=$tone:duration=$secs" \
    -f lavfi -i "sine=frequency=$((tone * 3 / 2)):duration=$secs" \
    -i "$subs/per.srt" -i "$subs/eng.srt" \
    -map 0:v -map 1:a -map 2:a -map 3:s -map 4:s \
    -vf "drawtext=text='$label ${q}p':fontsize=$((q / 8)):fontcolor=white:x=24:y=24:box=1:boxcolor=black@0.6" \
    -c:v libx264 -preset ultrafast -pix_fmt yuv420p -b:v "${_BITRATE[$q]}" -g 48 \
    -c:a aac -b:a 32k -ac 1 -c:s srt "${tags[@]}" \
    -f matroska "$out.part"
  mv -f "$out.part" "$out"
}

# _image OUT WIDTH HEIGHT LABEL SOURCE (a lavfi source with its first option, "gradients=seed=7")
_image() {
  local out=$1 w=$2 h=$3 label=$4 source=$5
  [[ -f $out ]] && return
  local ext=${out##*.}
  _ffmpeg -f lavfi -i "$source:size=${w}x$h:duration=1" -frames:v 1 \
    -vf "drawtext=text='$label':fontsize=$((w / 10)):fontcolor=white:x=(w-text_w)/2:y=(h-text_h)/2:box=1:boxcolor=black@0.5" \
    -f image2 -update 1 "$out.part.$ext"
  mv -f "$out.part.$ext" "$out"
}

# _portrait OUT N: a small vector portrait whose colours depend on N
_portrait() {
  local out=$1 n=$2
  [[ -f $out ]] && return
  local hues=(0 "#2b4c7e" "#7e2b4c" "#2b7e5d" "#7e6a2b" "#4c2b7e" "#2b6f7e")
  cat > "$out" <<SVG
<svg xmlns="http://www.w3.org/2000/svg" width="150" height="150" viewBox="0 0 150 150">
  <rect width="150" height="150" fill="${hues[$n]}"/>
  <circle cx="75" cy="58" r="28" fill="#f1d2b6"/>
  <path d="M25 150 C30 105 120 105 125 150 Z" fill="#f5b70a"/>
  <text x="75" y="140" font-size="14" text-anchor="middle" fill="#ffffff">$n</text>
</svg>
SVG
}

make_media() {
  local media="$LOCAL_DIR/media" q n
  mkdir -p "$media/images"
  say "media: checking clips and pictures in $media"
  _write_subtitles "$media/subtitles"
  for q in "${QUALITIES[@]}"; do
    _clip "$media/film-$q.mkv" "$q" 12 Film 1 440
    _clip "$media/untagged-$q.mkv" "$q" 10 Untagged 0 330
    for n in 1 2 3; do
      _clip "$media/series-s01e0$n-$q.mkv" "$q" 10 "S01E0$n" 1 $((200 + 100 * n))
    done
  done
  local img="$media/images"
  _image "$img/poster-300x450.png" 300 450 "Poster PNG" gradients=seed=7
  _image "$img/poster-300x450.jpg" 300 450 "Poster JPEG" gradients=seed=11
  _image "$img/poster-600x900.jpg" 600 900 "Poster 600" gradients=seed=13
  _image "$img/backdrop-1280x720.jpg" 1280 720 "Backdrop 720" testsrc2=rate=1
  _image "$img/backdrop-1920x1080.png" 1920 1080 "Backdrop 1080" testsrc2=rate=1
  _image "$img/avatar-128.png" 128 128 A gradients=seed=3
  local i
  for i in 1 2 3 4 5 6 7 8; do
    _image "$img/poster-0$i.jpg" 300 450 "Poster $i" "gradients=seed=$((20 + i))"
  done
  for i in 1 2 3 4; do
    _image "$img/backdrop-0$i.jpg" 1280 720 "Backdrop $i" "gradients=seed=$((40 + i))"
    _image "$img/person-0$i.png" 256 256 "P$i" "gradients=seed=$((60 + i))"
  done
  for i in 1 2 3 4 5 6; do
    _image "$img/tile-0$i.jpg" 640 400 "Tile $i" "gradients=seed=$((80 + i))"
    _portrait "$img/portrait-0$i.svg" "$i"
  done
  [[ -f $img/logo.svg ]] || cat > "$img/logo.svg" <<'SVG'
<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64" viewBox="0 0 64 64">
  <rect width="64" height="64" rx="12" fill="#1d1f2b"/>
  <circle cx="32" cy="32" r="18" fill="#f5b70a"/>
</svg>
SVG
}
