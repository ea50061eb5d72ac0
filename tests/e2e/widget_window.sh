#!/usr/bin/env bash
# End to end: the widget test screen in a real window under Xvfb answers
# real mouse input, with 3D and without: a click on its button reaches the
# screen's command handler once, and its slider's knob dragged across the
# track reports its values as it goes, held at the track's end.
set -euo pipefail
game="$1"
program="$(dirname "$game")/widget_window"
if [ "${2:-}" = "--inside-display" ]; then
  for mode in "" "-no3d"; do
    out="$(mktemp)"
    "$program" $mode >"$out" &
    pid=$!
    window=""
    for _ in $(seq 50); do
      window=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | head -1 || true)
      [ -n "$window" ] && break
      sleep 0.2
    done
    [ -n "$window" ] || { echo "no window ($mode)"; kill -TERM "$pid"; exit 1; }
    sleep 1
    at() { xdotool mousemove --window "$window" "$1" "$2"; sleep 0.2; }
    # A click on the button (100, 120, 160 x 48).
    at 180 144
    xdotool click 1
    sleep 0.5
    # The knob (24 x 36 at the track's start, 100, 312) dragged past the end.
    at 112 330
    xdotool mousedown 1
    sleep 0.2
    for x in 160 220 280 340 400 460; do at "$x" 330; done
    xdotool mouseup 1
    sleep 0.5
    kill -TERM "$pid"
    status=0
    wait "$pid" || status=$?
    [ "$status" -eq 0 ] || { echo "exit status $status ($mode)"; cat "$out"; exit 1; }
    fail() { echo "$1 (${mode:-3D}):"; cat "$out"; exit 1; }
    [ "$(grep -c '^command BTN_TEST_PLAY$' "$out")" -eq 1 ] || fail "the click did not reach the screen once"
    grep -q '^slider SLD_TEST_VOLUME 0 0$' "$out" || fail "no press of the knob at 0"
    [ "$(grep -c '^slider SLD_TEST_VOLUME [0-9]* 1$' "$out")" -ge 3 ] || fail "too few drag values"
    tail -1 "$out" | grep -q '^slider SLD_TEST_VOLUME 100 2$' || fail "the release at the track's end is not 100"
    echo "widgets ${mode:-3D}: $(wc -l <"$out") reports"
    rm -f "$out"
  done
  exit 0
fi
for tool in xdotool; do
  command -v "$tool" >/dev/null || { echo "$tool is missing"; exit 1; }
done
[ -x "$program" ] || { echo "$program is missing"; exit 1; }
home="$(mktemp -d)"
trap 'rm -rf "$home"' EXIT
export HOME="$home" XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" XDG_RUNTIME_DIR="$home/run"
unset ZANDRIC_DIR SDL_VIDEODRIVER
export SDL_AUDIODRIVER=dummy LP_NUM_THREADS=1
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$game" --inside-display
echo "widget window: 1 passed, 0 failed"
