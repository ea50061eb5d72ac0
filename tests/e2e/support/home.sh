# A home of its own for one end-to-end run, so that the game's settings,
# players and lock never touch the user's or another run's. Sourced by the
# end-to-end scripts.

# use_fresh_home: $home becomes a new folder, removed when the script ends
# (with the display server of display.sh, if one runs); the XDG folders lie
# in it, the runtime folder with the game's single-instance lock among them;
# the game plays on the data beside it, with the dummy sound output. Xvfb
# has no display adapter: Mesa draws in software, with one drawing thread,
# so that its pool is not what gets measured.
use_fresh_home() {
  home="$(mktemp -d)"
  trap end_fresh_home EXIT
  export HOME="$home" XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" XDG_RUNTIME_DIR="$home/run"
  unset ZANDRIC_DIR SDL_VIDEODRIVER
  export SDL_AUDIODRIVER=dummy LP_NUM_THREADS=1
  mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
}

end_fresh_home() {
  if [ -n "${display_server:-}" ]; then kill "$display_server" 2>/dev/null || true; fi
  rm -rf "$home"
}
