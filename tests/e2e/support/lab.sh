# The steps of a lab visit in a real window, for the lab_window program
# beside the game (its lines: "book", "at NAME X Y", "event KIND NAME",
# "paused CONVERSATION N", "saved potion=P visit=V"). A lab script sources
# this file alone, with the game's executable as its first argument.
source "$(dirname "${BASH_SOURCE[0]}")/wait.sh"
source "$(dirname "${BASH_SOURCE[0]}")/home.sh"
source "$(dirname "${BASH_SOURCE[0]}")/display.sh"
source "$(dirname "${BASH_SOURCE[0]}")/program.sh"
game="$1"
program="$(dirname "$game")/lab_window"
build="$(cd "$(dirname "$game")/.." && pwd)"
pictures="$build/test-pictures"

# in_lab_display SCRIPT: runs the script again with --inside-display, in a
# fresh home and on a display of its own.
in_lab_display() {
  [ -x "$program" ] || { echo "$program is missing"; exit 1; }
  use_fresh_home
  in_display 1280x1024x24 "$1" "$game" --inside-display
}

# close_the_book: waits for the window (it sets $window) and for the
# recipe book that opens by itself after the ingredients flew to the shelf,
# then closes the book with a click beside it.
close_the_book() {
  wait_for_window "$pid" 1024x768 || fail "no window"
  window=$(xdotool search --onlyvisible --pid "$pid" | head -1)
  wait_for_line '^book$' 90 || fail "the recipe book did not open"
  sleep 0.5
  xdotool mousemove --window "$window" 512 720
  sleep 0.2
  xdotool click 1
  wait_for_line '^event BOOK_CLOSED ' 10 || fail "the click beside the book did not close it"
}

# take THING: a click takes the thing onto the pointer from where it stands
# (a shelf jar, a tool). A game that reads the button's release 300 ms or
# more after its press (a loaded machine) takes the click for a short drag,
# which lets the thing go where it was: it is clicked again then.
take() {
  local told
  for _ in 1 2 3; do
    told=$(grep -c '^held ' "$out" || true)
    click_on "$1"
    for _ in $(seq 1 20); do
      [ "$(grep -c '^held ' "$out" || true)" -gt "$told" ] && break
      sleep 0.25
    done
    sleep 1
    grep '^held ' "$out" | tail -1 | grep -qv '^held -$' && return 0
  done
  fail "$1 did not come onto the pointer"
}

# carry THING ONTO: the thing rides on the pointer from where it stands and
# is let go over ONTO.
carry() {
  take "$1"
  click_on "$2"
}

# talk_through CONVERSATION: a click on the bare wall takes each line of
# the gnome's conversation until it is complete.
talk_through() {
  for _ in $(seq 1 12); do
    grep -q "^event CONVERSATION_COMPLETE $1" "$out" && break
    sleep 0.8
    xdotool mousemove --window "$window" 512 60
    sleep 0.1
    xdotool click 1
  done
  wait_for_line "^event CONVERSATION_COMPLETE $1" 5 || fail "the conversation $1 did not end"
}

# saved_and_closed MESSAGE: the visit is complete, the player's file holds
# the potion with the story going on at the map, and the game ends cleanly
# on a close request; MESSAGE is told.
saved_and_closed() {
  wait_for_line '^saved ' 10 || fail "the visit was not completed"
  grep -q '^saved potion=1 visit=1$' "$out" || fail "the player's file does not hold the potion"
  close_program
  echo "$1"
  rm -f "$out"
}
