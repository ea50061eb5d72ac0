# One adventure of the adventure_window program played to its end by real
# mouse input under Xvfb; sourced by the adventure scripts, which set first:
#   adventure   the scene code the program is told (ZANDRIC_ADVENTURE)
#   picture     "before WHAT" or "after WHAT": the step whose moment is kept
#               as test-pictures/$picture_name.png
#   picture_name
#   must_see    patterns of the program's lines that a full play shows
# The program names each next thing to do; this clicks each step once (the
# pointer moved there first), rests on each hover, and drags each drag with
# the button held; a step that did not take comes again under a new number.
# The visit must end with the player's file holding it done.
set -euo pipefail
source "$(dirname "$0")/support/wait.sh"
source "$(dirname "$0")/support/home.sh"
source "$(dirname "$0")/support/display.sh"
source "$(dirname "$0")/support/program.sh"
game="$1"
program="$(dirname "$game")/adventure_window"
build="$(cd "$(dirname "$game")/.." && pwd)"
pictures="$build/test-pictures"

# keep_picture: the screen as it is now, into test-pictures/.
keep_picture() {
  import -window root "$pictures/$picture_name.png" 2>/dev/null || true
  pictured=1
}

# do_step LINE: the pointer does what the line of the program says.
do_step() {
  local kind number x y x2 y2 what
  read -r kind number x y what <<<"$1"
  if [ "$kind" = drag ]; then
    read -r kind number x y x2 y2 what <<<"$1"
  fi
  [ "$pictured" -eq 0 ] && [ "$picture" = "before $what" ] && { sleep 0.5; keep_picture; }
  case "$kind" in
    step)
      xdotool mousemove --window "$window" "$x" "$y"
      sleep 0.15
      xdotool click 1
      ;;
    hover)
      # A move onto the tab and a small one on it: the shelf opens after a rest.
      xdotool mousemove --window "$window" "$x" "$y"
      sleep 0.1
      xdotool mousemove --window "$window" $((x + 2)) $((y + 1))
      ;;
    drag)
      # Pressed on the flask and held past the carry time, moved in steps
      # with the button down, let go on the target.
      xdotool mousemove --window "$window" "$x" "$y"
      sleep 0.3
      xdotool mousedown 1
      sleep 0.4
      for part in $(seq 1 12); do
        xdotool mousemove --window "$window" $((x + (x2 - x) * part / 12)) $((y + (y2 - y) * part / 12))
        sleep 0.05
      done
      sleep 0.3
      xdotool mouseup 1
      ;;
  esac
  steps_done=$((steps_done + 1))
  [ "$pictured" -eq 0 ] && [ "$picture" = "after $what" ] && { sleep 1.5; keep_picture; }
  return 0
}

if [ "${2:-}" = "--inside-display" ]; then
  export ZANDRIC_ADVENTURE="$adventure"
  start_program "$program" "adventure_$adventure"
  wait_for_window "$pid" 1024x768 || fail "no window"
  window=$(xdotool search --onlyvisible --pid "$pid" | head -1)
  last_number=0
  steps_done=0
  pictured=0
  # Generous on a loaded machine: a play takes well under a minute alone.
  deadline=$((SECONDS + 150))
  while [ "$SECONDS" -lt "$deadline" ]; do
    grep -q '^closed ' "$out" && break
    kill -0 "$pid" 2>/dev/null || fail "the game ended"
    line=$(grep -E '^(step|hover|drag) ' "$out" | tail -1 || true)
    if [ -n "$line" ]; then
      read -r _ number _ <<<"$line"
      if [ "$number" -gt "$last_number" ]; then
        last_number=$number
        do_step "$line"
      fi
    elif grep -q '^active 0$' "$out" && ! grep -q '^active 1$' "$out"; then
      # The window lost the focus on the way and the game paused: a click
      # closes the pause screen.
      xdotool mousemove --window "$window" 512 384 click 1
    fi
    sleep 0.25
  done
  grep -q '^closed ended=1 saved=1$' "$out" || fail "the visit did not end with the player's file saved"
  for pattern in "${must_see[@]}"; do
    grep -qE "$pattern" "$out" || fail "no line of the play matches: $pattern"
  done
  [ "$pictured" -eq 1 ] || fail "the moment for the picture ($picture) never came"
  close_program
  echo "adventure $adventure: played to its end in $steps_done steps ($last_number offered)"
  rm -f "$out"
  exit 0
fi
[ -x "$program" ] || { echo "$program is missing"; exit 1; }
use_fresh_home
in_display 1280x1024x24 "$0" "$game" --inside-display
