#!/usr/bin/env bash
# End to end: the new game's road in a real window under Xvfb, played by
# the real mouse. The program opens the intro comic first; the script clicks
# every 0.7 s, as a player in a hurry would (clicks while a step still
# animates are ignored), keeps a screenshot of each page in test-pictures/
# of the build folder, and waits for the comic to lead on to the lab's
# first visit. There it clicks the recipe book open, talks the gnome on over
# it until the book has closed again, and clicks the map until the lab is
# left for the map. Without 3D and with it.
set -euo pipefail
source "$(dirname "$0")/support/wait.sh"
source "$(dirname "$0")/support/home.sh"
source "$(dirname "$0")/support/display.sh"
source "$(dirname "$0")/support/process.sh"
game="$1"
program="$(dirname "$game")/comic_window"
build="$(cd "$(dirname "$game")/.." && pwd)"
pictures="$build/test-pictures"

if [ "${2:-}" = "--inside-display" ]; then
  work="$3"
  mkdir -p "$pictures"
  for mode in "-no3d" ""; do
    name="${mode:-3d}"
    name="${name#-}"
    "$program" $mode &
    watch_process "$!"
    wait_for_window "$pid" 1024x768 || { echo "no window ($name)"; exit 1; }
    window=$(xdotool search --onlyvisible --pid "$pid" | head -1)
    shot() { import -window "$window" "$work/shot.png" 2>/dev/null; }
    rgb() { convert "$work/shot.png" -format "%[fx:int(255*p{$1}.r)] %[fx:int(255*p{$1}.g)] %[fx:int(255*p{$1}.b)]" info:; }
    # Page 1: the red ribbon at the top of the paper page. Page 2: the sky of
    # the square's panel there. The lab: the green brew in its cauldron.
    page1() { read -r r g b <<<"$(rgb 512,30)"; [ "$r" -gt 100 ] && [ "$g" -lt 60 ]; }
    page2() { read -r r g b <<<"$(rgb 512,30)"; [ "$b" -gt 180 ] && [ "$r" -lt 200 ]; }
    lab() { read -r r g b <<<"$(rgb 505,524)"; [ "$g" -gt 150 ] && [ "$r" -lt 140 ] && [ "$b" -lt 140 ]; }
    # The open recipe book: its paper where the lab shows its brick wall.
    book_open() { read -r r g b <<<"$(rgb 120,300)"; [ "$r" -gt 200 ] && [ "$g" -gt 190 ]; }
    lab_book_shut() { lab && ! book_open; }
    left_lab() { ! lab && ! book_open; }
    # Clicks (at 512, 400 unless told) until the state is reached, for up to
    # 40 s.
    click_until() {
      local what="$1" test="$2" x="${3:-512}" y="${4:-400}" tries=60
      until shot && eval "$test"; do
        kill -0 "$pid" 2>/dev/null || { echo "the game ended while waiting for $what ($name)"; exit 1; }
        tries=$((tries - 1))
        [ "$tries" -gt 0 ] || { cp "$work/shot.png" "$pictures/e2e_comic_failed_$name.png"; echo "no $what ($name)"; exit 1; }
        xdotool mousemove --window "$window" "$x" "$y" click 1
        sleep 0.7
      done
    }
    click_until "first page" page1
    sleep 1.5
    shot
    cp "$work/shot.png" "$pictures/e2e_comic_page1_$name.png"
    click_until "second page" page2
    sleep 1.5
    shot
    cp "$work/shot.png" "$pictures/e2e_comic_page2_$name.png"
    click_until "lab after the comic" lab
    cp "$work/shot.png" "$pictures/e2e_comic_lab_$name.png"
    # The recipe book on the table, and the map by the door.
    click_until "the recipe book open" book_open 235 615
    sleep 1.5
    shot
    cp "$work/shot.png" "$pictures/e2e_lab1_book_$name.png"
    click_until "the book closed again" lab_book_shut 235 615
    click_until "the map after the lab" left_lab 940 560
    sleep 1.5
    shot
    cp "$work/shot.png" "$pictures/e2e_lab1_map_$name.png"
    close_process
    [ "$status" -eq 0 ] || { echo "exit status $status after the close request ($name)"; exit 1; }
    echo "comic $name: both pages, the lab's first visit, then the map"
  done
  exit 0
fi
[ -x "$program" ] || { echo "$program is missing"; exit 1; }
use_fresh_home
# ImageMagick's own convert, whatever else is first on PATH.
export PATH="/usr/bin:$PATH"
in_display 1280x1024x24 "$0" "$game" --inside-display "$home"
echo "comic: 1 passed, 0 failed"
