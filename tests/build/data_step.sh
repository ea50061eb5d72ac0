#!/usr/bin/env bash
# The data step: a build with nothing changed has no data work left, a
# broken source fails with a message that names it (or the package to
# install), and the output of a source that is gone goes with it.
# Arguments: the source folder and the build folder.
set -euo pipefail
source_dir="$1"
build_dir="$2"
rule="$source_dir/cmake/data_rule.cmake"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
passed=0
failed=0
check() {
  if "$@"; then passed=$((passed + 1)); else failed=$((failed + 1)); fi
}

# Nothing to do once the data is built: building it again runs no data rule.
up_to_date() {
  local said
  said="$(ninja -C "$build_dir" game_data 2>&1)" || { echo "$said"; return 1; }
  ! grep -q "Data: " <<<"$said" || { echo "the data step ran again:"; echo "$said"; return 1; }
}
check up_to_date

# rule_fails KIND SOURCE TOOL EXPECTED: the rule fails, names EXPECTED, and
# leaves no output behind.
rule_fails() {
  local kind="$1" source="$2" tool="$3" expected="$4" said
  if said="$(cmake -DKIND="$kind" -DSOURCE="$source" -DOUTPUT="$work/out/result" -DTOOL="$tool" \
        -P "$rule" 2>&1)"; then
    echo "$kind: $source was accepted"; return 1
  fi
  [[ "$said" == *"$expected"* ]] || { echo "$kind: the message does not name \"$expected\":"; echo "$said"; return 1; }
  [ ! -e "$work/out/result" ] || { echo "$kind: a half-made output was left"; return 1; }
  ! ls -A "$work/out" 2>/dev/null | grep -q . || { echo "$kind: files left behind: $(ls -A "$work/out")"; return 1; }
}

printf '<svg xmlns="http://www.w3.org/2000/svg" width="4" height="4"><rect' > "$work/Broken.svg"
check rule_fails png "$work/Broken.svg" "$(command -v rsvg-convert)" "$work/Broken.svg: the SVG does not render"

printf 'package: fonts-not-a-real-package\nfile: %s/none.ttf\n' "$work" > "$work/Missing.ttf.font"
check rule_fails font "$work/Missing.ttf.font" "" "install the Debian package fonts-not-a-real-package"

printf '# no effects at all\n' > "$work/Empty.wav.sox"
check rule_fails sox "$work/Empty.wav.sox" "$(command -v sox)" "$work/Empty.wav.sox: the recipe holds no sox effects"

printf 'synth 0.1 no-such-wave 440\n' > "$work/Bad.wav.sox"
check rule_fails sox "$work/Bad.wav.sox" "$(command -v sox)" "$work/Bad.wav.sox: sox cannot make the sound"

# Speech: espeak-ng's voice, made 44100 Hz stereo like every other sound.
speaks() {
  printf '# a line of a conversation\nvoice: en-gb\nspeed: 150\nThe kettle is singing.\n' > "$work/Line.ogg.say"
  cmake -DKIND=say -DSOURCE="$work/Line.ogg.say" -DOUTPUT="$work/said/Line.ogg" -DTOOL="$(command -v espeak-ng)" \
    -DSOX="$(command -v sox)" -P "$rule" || return 1
  local info
  info="$(sox --i "$work/said/Line.ogg")"
  [[ "$info" == *"Sample Rate    : 44100"* && "$info" == *"Channels       : 2"* ]] || { echo "$info"; return 1; }
  [ "$(ls -A "$work/said")" = "Line.ogg" ] || { echo "left behind: $(ls -A "$work/said")"; return 1; }
}
check speaks

# A source that is gone takes its output with it; what the step never made
# stays, and so does every output still made.
prunes() {
  local list="$work/prune/outputs.txt" game="$work/prune/game"
  mkdir -p "$game/Data"
  touch "$game/Data/Kept.xml" "$game/Data/Gone.xml" "$game/Data/Mine.txt"
  cmake -DLIST="$list" -DCURRENT="$game/Data/Kept.xml;$game/Data/Gone.xml" -P "$source_dir/cmake/data_prune.cmake" ||
    return 1
  cmake -DLIST="$list" -DCURRENT="$game/Data/Kept.xml" -P "$source_dir/cmake/data_prune.cmake" || return 1
  [ -e "$game/Data/Kept.xml" ] || { echo "a current output was removed"; return 1; }
  [ ! -e "$game/Data/Gone.xml" ] || { echo "the output of a source that is gone stayed"; return 1; }
  [ -e "$game/Data/Mine.txt" ] || { echo "a file the data step never made was removed"; return 1; }
  [ "$(cat "$list")" = "$game/Data/Kept.xml" ] || { echo "the list was not rewritten: $(cat "$list")"; return 1; }
}
check prunes

echo "data step: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
