#!/usr/bin/env bash
# End to end: the game starts on the data set beside it in a real window under
# Xvfb and runs its splash chain. Screenshots of the display are taken until
# one shows the final splash: the built-in title picture (image 87) with the
# version written at its lower right. The display is 1024 x 768, so the game
# runs full screen and the picture lies on the display pixel for pixel. The
# last screenshot is kept in test-pictures/ of the build folder.
set -euo pipefail
source "$(dirname "$0")/support/home.sh"
source "$(dirname "$0")/support/display.sh"
source "$(dirname "$0")/support/process.sh"
game="$1"
build="$(cd "$(dirname "$game")/.." && pwd)"
expected="$build/generated/res/res_PNG_87.png"
pictures="$build/test-pictures"

if [ "${2:-}" = "--inside-display" ]; then
  work="$3"
  "$game" &
  watch_process "$!"
  found=""
  for _ in $(seq 1 120); do
    sleep 0.25
    kill -0 "$pid" 2>/dev/null || { echo "the game ended during its splash screens"; exit 1; }
    import -window root "$work/shot.png" 2>/dev/null || continue
    # Pixels that differ from the title picture: only the version text may.
    differing=$(compare -metric AE -fuzz 12% "$work/shot.png" "$expected" null: 2>&1 || true)
    case "$differing" in *[!0-9]* | "") continue ;; esac
    if [ "$differing" -lt 3000 ]; then
      found="$differing"
      break
    fi
  done
  close_process
  mkdir -p "$pictures"
  [ -f "$work/shot.png" ] && cp "$work/shot.png" "$pictures/e2e_final_splash.png"
  [ -n "$found" ] || { echo "no screenshot showed the final splash"; exit 1; }
  # The version text: bright pixels at the lower right that the picture
  # itself does not have.
  text=$(convert "$work/shot.png" -crop 90x24+920+737 -colorspace Gray -format "%[fx:maxima]" info:)
  plain=$(convert "$expected" -crop 90x24+920+737 -colorspace Gray -format "%[fx:maxima]" info:)
  awk -v t="$text" -v p="$plain" 'BEGIN { exit !(t > 0.8 && p < 0.5) }' ||
    { echo "no version text at the lower right (brightest $text, picture alone $plain)"; exit 1; }
  [ "$status" -eq 0 ] || { echo "exit status $status after the close request"; exit 1; }
  echo "final splash on screen: $found pixels differ from the title picture"
  exit 0
fi

[ -f "$expected" ] || { echo "$expected is missing: build the program resources first"; exit 1; }
use_fresh_home
# ImageMagick's own convert, whatever else is first on PATH.
export PATH="/usr/bin:$PATH"
in_display 1024x768x24 "$0" "$game" --inside-display "$home"
echo "splash screenshot: 1 passed, 0 failed"
