#!/usr/bin/env bash
# Runs a command on a display of its own (Xvfb) with a private D-Bus session and the
# accessibility bus a screen reader listens to, as a desktop with Orca running has them.
# Exits 77 (skipped) when a piece of that is not installed.
set -euo pipefail

for tool in Xvfb dbus-run-session dbus-send /usr/libexec/at-spi-bus-launcher; do
    command -v "$tool" > /dev/null || { echo "skipped: $tool is not installed" >&2; exit 77; }
done
/usr/bin/python3 -c 'import pyatspi' 2> /dev/null ||
    { echo "skipped: python3-pyatspi is not installed" >&2; exit 77; }

# The toolkit and the web engine talk to the bus only when told a screen reader is there.
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
export QT_QPA_PLATFORM=xcb
# Only this session's buses: nothing from the machine running the test.
unset AT_SPI_BUS_ADDRESS DBUS_SESSION_BUS_ADDRESS

exec dbus-run-session -- bash -c '
    set -euo pipefail
    work=$(mktemp -d)
    # Xvfb picks a free display itself and names it once it accepts clients, so that tests
    # running side by side never race for one.
    Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3> "$work/display" 2> /dev/null &
    xvfb=$!
    /usr/libexec/at-spi-bus-launcher --launch-immediately > /dev/null 2>&1 &
    launcher=$!
    trap "kill $launcher $xvfb 2> /dev/null || true; rm -rf \"$work\"" EXIT
    for _ in $(seq 1 100); do
        [ -s "$work/display" ] && break
        sleep 0.1
    done
    [ -s "$work/display" ] || { echo "Xvfb did not start" >&2; exit 1; }
    export DISPLAY=":$(cat "$work/display")"
    for _ in $(seq 1 50); do
        dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus \
            org.a11y.Bus.GetAddress > /dev/null 2>&1 && break
        sleep 0.1
    done
    "$@"
' atspi-session "$@"
