#!/usr/bin/env bash
# End to end: the game's full-screen window on a 1280 x 1024 display, bare
# and under a window manager (openbox, where installed). It comes up over the
# whole screen, marked full screen for the window manager; the options' Full
# screen box switches it to its 1024 x 768 window, unmarked, and back. Under
# the window manager a minimised game comes back full screen when a second
# copy is started.
set -euo pipefail
source "$(dirname "$0")/support/wait.sh"
source "$(dirname "$0")/support/home.sh"
source "$(dirname "$0")/support/display.sh"
source "$(dirname "$0")/support/process.sh"
source "$(dirname "$0")/support/screen.sh"
game="$1"
build="$(cd "$(dirname "$game")/.." && pwd)"
pictures="$build/test-pictures"

if [ "${2:-}" = "--inside-display" ]; then
  work="$3" manager="$4"
  failed_picture="e2e_full_screen_${manager}_failed.png"
  if [ "$manager" = openbox ]; then
    openbox --sm-disable >/dev/null 2>&1 &
    wm=$!
    for _ in $(seq 100); do
      xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break
      sleep 0.1
    done
    sleep 1  # it manages the windows that come from here on
  fi
  full=1
  # The game's picture as 1024 x 768, whatever the window's size: full
  # screen stretches it over the display.
  shot() {
    if [ "$full" = 1 ]; then
      import -window root "$work/full.png" 2>/dev/null && convert "$work/full.png" -resize '1024x768!' "$work/shot.png"
    else
      import -window "$window" "$work/shot.png" 2>/dev/null
    fi
  }
  at() {
    if [ "$full" = 1 ]; then
      xdotool mousemove --window "$window" $(($1 * 1280 / 1024)) $(($2 * 1024 / 768))
    else
      xdotool mousemove --window "$window" "$1" "$2"
    fi
    sleep 0.2
  }
  # full_screen_is YES|NO: the window covers the display, marked full screen
  # for the window manager; or it is the 1024 x 768 window, unmarked.
  full_screen_is() {
    local size=1280x1024
    [ "$1" = NO ] && size=1024x768
    wait_for_window "$pid" "$size" || { echo "full screen $1: the window is $(window_size "$pid")"; exit 1; }
    window=$(xdotool search --onlyvisible --pid "$pid" | head -1)
    local place state
    place=$(xwininfo -id "$window" | awk '/Absolute upper-left X/ { x = $4 } /Absolute upper-left Y/ { y = $4 } END { print x "," y }')
    state=$(xprop -id "$window" _NET_WM_STATE)
    if [ "$1" = YES ]; then
      [ "$place" = 0,0 ] || { echo "the full-screen window is at $place"; exit 1; }
      [[ "$state" == *_NET_WM_STATE_FULLSCREEN* ]] || { echo "the full-screen window is not marked: $state"; exit 1; }
    else
      [[ "$state" != *_NET_WM_STATE_FULLSCREEN* ]] || { echo "the window is still marked: $state"; exit 1; }
    fi
  }
  # The options' Full screen box flipped, then OK.
  switch_in_options() {
    click 770 425
    wait_for "options dialog" "dialog_at 300,160"
    click 298 370
    click 512 580
  }

  "$game" &
  watch_process "$!"
  full_screen_is YES
  wait_for "main menu" menu_lit
  switch_in_options
  full=0
  full_screen_is NO
  wait_for "main menu in the window" menu_lit
  switch_in_options
  full=1
  full_screen_is YES
  wait_for "main menu in full screen again" menu_lit
  if [ "$manager" = openbox ]; then
    xdotool windowminimize "$window"
    for _ in $(seq 50); do window_is "$pid" "" || break; sleep 0.1; done
    ! window_is "$pid" "" || { echo "the game was not minimised"; exit 1; }
    timeout 20 "$game" || { echo "the second copy did not quit by itself"; exit 1; }
    full_screen_is YES
  fi
  close_process
  [ "$status" -eq 0 ] || { echo "exit status $status after the close request"; exit 1; }
  [ -z "${wm:-}" ] || kill "$wm"
  exit 0
fi

for tool in xdotool xwininfo xprop import convert; do
  command -v "$tool" >/dev/null || { echo "$tool is missing"; exit 1; }
done
managers=bare
command -v openbox >/dev/null && managers="bare openbox"
# ImageMagick's own convert, whatever else is first on PATH.
export PATH="/usr/bin:$PATH"
passed=0
for manager in $managers; do
  use_fresh_home
  in_display 1280x1024x24 "$0" "$game" --inside-display "$home" "$manager"
  end_fresh_home
  trap - EXIT
  passed=$((passed + 1))
done
echo "full-screen window: $passed passed, 0 failed"
