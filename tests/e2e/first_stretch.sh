#!/usr/bin/env bash
# End to end: the first stretch of the story in a real window under Xvfb,
# played with the real mouse and keyboard from a fresh home. The program
# beside the game is the game as it starts (splash screens, main menu, this
# build's data); it prints each screen as it settles and the next thing to
# do ("next N X Y WHAT"). The script does it: Play on the main menu, the new
# player's name typed and taken with Enter, the intro comic clicked through,
# the first lab visit (the gnome's lines, the recipe book, the map by the
# door), the map's story beat clicked through and the mill's picture
# clicked, and Brambleby Mill's search found piece by piece to its end. A
# step offered again (the same N) did not take and is done once more. A
# picture of each screen and of each new kind of step is kept in
# test-pictures/ (e2e_first_stretch_NN_WHAT.png); afterwards the player's
# file holds the finished visit.
set -euo pipefail
source "$(dirname "$0")/support/wait.sh"
source "$(dirname "$0")/support/home.sh"
source "$(dirname "$0")/support/display.sh"
source "$(dirname "$0")/support/program.sh"
game="$1"
program="$(dirname "$game")/first_stretch"
build="$(cd "$(dirname "$game")/.." && pwd)"
pictures="$build/test-pictures"
if [ "${2:-}" = "--inside-display" ]; then
  rm -f "$pictures"/e2e_first_stretch_*.png
  start_program "$program" first_stretch
  wait_for_window "$pid" 1024x768 || fail "no window"
  window=$(xdotool search --onlyvisible --pid "$pid" | head -1)
  shots=0
  picture() {
    shots=$((shots + 1))
    import -window "$window" "$pictures/$(printf 'e2e_first_stretch_%02d_%s.png' "$shots" "$1")" 2>/dev/null || true
  }
  do_step() {
    local x="$1" y="$2" what="$3"
    if [ "$what" = "name" ]; then
      xdotool type --delay 100 "Ada"
      sleep 0.3
      picture typed_name
      xdotool key Return
      return
    fi
    xdotool mousemove --window "$window" "$x" "$y"
    sleep 0.1
    xdotool mousemove --window "$window" $((x + 1)) "$y"
    sleep 0.1
    xdotool click 1
  }
  done_step=0 done_at=0 typed=0 screens=0 last_what="" shot_at=-10
  deadline=$((SECONDS + 120))
  until grep -q '^done ' "$out"; do
    kill -0 "$pid" 2>/dev/null || fail "the game ended"
    [ "$SECONDS" -lt "$deadline" ] || fail "the first stretch did not end in time"
    # A picture of each screen as it settles.
    count=$(grep -c '^screen ' "$out" || true)
    if [ "$count" -gt "$screens" ]; then
      screens=$count
      picture "$(grep '^screen ' "$out" | tail -1 | cut -d' ' -f2 | tr -c 'a-zA-Z0-9\n-' _)"
      shot_at=$SECONDS
    fi
    read -r word n x y what < <(grep -E '^(next|idle)' "$out" | tail -1; echo) || true
    if [ "${word:-}" = "next" ]; then
      if [ "$n" -gt "$done_step" ]; then
        # A new kind of step, unless the screen it is on was just pictured.
        if [ "$what" != "$last_what" ] && [ $((SECONDS - shot_at)) -ge 2 ]; then picture "$what"; fi
        last_what="$what"
        # The name is typed once; offered again, only Enter is pressed.
        if [ "$what" = "name" ] && [ "$typed" -eq 1 ]; then xdotool key Return; else do_step "$x" "$y" "$what"; fi
        [ "$what" = "name" ] && typed=1
        done_step=$n done_at=$SECONDS
      elif [ $((SECONDS - done_at)) -ge 4 ]; then
        # Offered for a while and not taken: once more.
        echo "step $n ($what) again"
        if [ "$what" = "name" ]; then xdotool key Return; else do_step "$x" "$y" "$what"; fi
        done_at=$SECONDS
      fi
    fi
    sleep 0.2
  done
  # The crystals' line is struck through on the list.
  sleep 2
  picture after_the_scene
  grep -q '^done visit=1$' "$out" || fail "the player's file does not hold the finished visit"
  close_program
  echo "first stretch: $done_step steps, $(grep -c '^screen ' "$out") screens, in $SECONDS s"
  rm -f "$out"
  exit 0
fi
[ -x "$program" ] || { echo "$program is missing"; exit 1; }
use_fresh_home
# ImageMagick's own import, whatever else is first on PATH.
export PATH="/usr/bin:$PATH"
in_display 1280x1024x24 "$0" "$game" --inside-display
players="$XDG_DATA_HOME/Marrowick/Zandric"
[ -f "$players/0.usr" ] || { echo "no player file"; ls -la "$players" || true; exit 1; }
