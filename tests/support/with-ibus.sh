#!/usr/bin/env bash
# Runs a command with a real input method: an ibus daemon of its own (its own home folder, no
# panel), its simple engine selected, and Qt's ibus input context.
#   with-ibus.sh COMMAND...   (on an X display; dbus-run-session gives the session bus)
set -euo pipefail
if [[ -z "${DBUS_SESSION_BUS_ADDRESS:-}" ]]; then exec dbus-run-session -- "$0" "$@"; fi
home=$(mktemp -d)
export HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_CACHE_HOME="$home/.cache"
trap 'ibus exit >/dev/null 2>&1 || true; rm -rf "$home"' EXIT
ibus-daemon --panel=disable --replace --daemonize >/dev/null 2>&1
for _ in $(seq 100); do ibus address >/dev/null 2>&1 && ibus engine xkb:us::eng >/dev/null 2>&1 && break; sleep 0.1; done
[[ "$(ibus engine)" == xkb:us::eng ]] || { echo "ibus did not start" >&2; exit 1; }
export QT_IM_MODULE=ibus
"$@"
