# Looking at the game's screen and clicking on it, by screenshots of the
# whole display (1024 x 768: the game full screen, pixel for pixel).
# Sourced by the end-to-end scripts; they set $pid (the game), $window (its
# window), $work (a folder for the screenshot) and $pictures (where the
# last screenshot of a failed wait is kept, as $failed_picture).

# The red of a pixel of the last screenshot, and its brightness.
shot() { import -window root "$work/shot.png" 2>/dev/null; }
red() { convert "$work/shot.png" -format "%[fx:int(255*p{$1}.r)]" info:; }
green() { convert "$work/shot.png" -format "%[fx:int(255*p{$1}.g)]" info:; }
grey() { convert "$work/shot.png" -format "%[fx:int(255*p{$1}.intensity)]" info:; }
# The main menu, lit: its red banner and its bright plaque.
menu_lit() { [ "$(red 150,50)" -gt 110 ] && [ "$(grey 400,700)" -gt 200 ]; }
# The intro comic's first page: the red ribbon at the top of its paper.
intro_comic() { [ "$(red 512,30)" -gt 100 ] && [ "$(green 512,30)" -lt 60 ]; }
# A dialog over the dimmed menu, with parchment at the point.
dialog_at() { [ "$(red 150,50)" -lt 90 ] && [ "$(grey "$1")" -gt 200 ]; }
# wait_for WHAT TEST: waits up to 30 s for a state, taking screenshots; the
# last one stays in $work/shot.png.
wait_for() {
  local what="$1" test="$2" tries=120
  until shot && eval "$test"; do
    kill -0 "$pid" 2>/dev/null || { echo "the game ended while waiting for $what"; exit 1; }
    tries=$((tries - 1))
    if [ "$tries" -le 0 ]; then
      mkdir -p "$pictures"
      cp "$work/shot.png" "$pictures/$failed_picture"
      echo "no $what on screen"
      exit 1
    fi
    sleep 0.25
  done
  sleep 0.6  # the fade-in ends
  shot
}
at() { xdotool mousemove --window "$window" "$1" "$2"; sleep 0.2; }
click() { at "$1" "$2"; xdotool click 1; sleep 0.3; }

# new_player NAME: from the main menu without a player, Play asks for one;
# the name is typed and Enter takes it. A screenshot of the typed name is
# left in $work/typed.png; the new game then begins with the intro comic.
new_player() {
  click 770 320
  wait_for "new-player dialog" "dialog_at 300,250"
  xdotool type --delay 120 "$1"
  sleep 0.5
  shot
  cp "$work/shot.png" "$work/typed.png"
  xdotool key Return
  wait_for "the intro comic of the new game" intro_comic
}
