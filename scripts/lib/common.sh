# Shared by the scripts in this folder. Source it; it defines functions only.

repo_root() { cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd; }

# Starts a private X server on a free display and exports DISPLAY. The server
# ends with the calling script.
start_xvfb() {
  local fifo display
  fifo=$(mktemp -u)
  mkfifo "$fifo"
  Xvfb -displayfd 3 -screen 0 1920x1200x24 -nolisten tcp 3>"$fifo" >/dev/null 2>&1 &
  XVFB_PID=$!
  read -r display <"$fifo"
  rm -f "$fifo"
  export DISPLAY=":$display"
  trap 'kill "$XVFB_PID" 2>/dev/null || true' EXIT
}

# Runs a command with a session bus of its own unless one is already there. The
# application uses the bus to hand files from a second launch to the first.
with_session_bus() {
  if [ -n "${DBUS_SESSION_BUS_ADDRESS:-}" ]; then
    "$@"
  else
    dbus-run-session -- "$@" 2> >(grep -v -E 'dbus-daemon|SpiRegistry' >&2)
  fi
}
