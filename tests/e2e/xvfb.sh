#!/usr/bin/env bash
# Starts or stops the Xvfb server that the Wine-run tests of one build folder share.
#   xvfb.sh start DISPLAY-NUMBER STATE-DIR    xvfb.sh stop DISPLAY-NUMBER STATE-DIR
set -u
action="$1" number="$2" state="$3"
pidfile="$state/xvfb-$number.pid"
case "$action" in
  start)
    if [ -f "$pidfile" ] && kill -0 "$(cat "$pidfile")" 2>/dev/null; then exit 0; fi
    mkdir -p "$state"
    setsid Xvfb ":$number" -screen 0 1024x768x24 -nolisten tcp >"$state/xvfb-$number.log" 2>&1 &
    echo $! >"$pidfile"
    for _ in $(seq 1 100); do
      [ -S "/tmp/.X11-unix/X$number" ] && exit 0
      kill -0 "$(cat "$pidfile")" 2>/dev/null || break
      sleep 0.1
    done
    echo "Xvfb :$number did not start (see $state/xvfb-$number.log)" >&2
    exit 1
    ;;
  stop)
    if [ -f "$pidfile" ]; then
      kill "$(cat "$pidfile")" 2>/dev/null
      rm -f "$pidfile"
    fi
    exit 0
    ;;
esac
echo "usage: xvfb.sh start|stop DISPLAY-NUMBER STATE-DIR" >&2
exit 2
