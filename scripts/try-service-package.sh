#!/usr/bin/env bash
# Runs qelvo-catalogue-service from its package the way the package's systemd unit runs it, and
# fetches page 1 of the catalogue from it: the package unpacked into a scratch folder; the user
# its sysusers.d file makes; the unit's state folder as /var/lib/<StateDirectory>, owned by that
# user; the unit's Environment= values, then the package's settings file; the unit's ExecStart
# with them put in; the unit's working folder and umask; no capabilities, no new privileges.
# The catalogue is written as the same user with the packaged generator, as the manual page
# tells administrators to. A settings line chosen here (QELVO_OPTIONS) must reach the program.
#
# It runs in mount and network namespaces of its own, so that the state folder, the settings
# file and the port are private to it and nothing on this machine is changed or taken. It does
# not start the unit under systemd: that would install a user and a unit on the machine that
# builds the packages; systemd-analyze verifies the unit itself (tests/install).
# Needs root (to switch users and make namespaces); without either, says so and does nothing.
# Usage: scripts/try-service-package.sh qelvo-catalogue-service_*.deb
set -euo pipefail
deb=$(realpath "$1")

if [ "$(id -u)" -ne 0 ]; then
    echo "SKIPPED: running the service as its unit would needs root" >&2
    exit 0
fi
if ! unshare --mount --net true 2> /dev/null; then
    echo "SKIPPED: this machine does not let root make mount and network namespaces" >&2
    exit 0
fi
if [ -z "${QELVO_IN_NAMESPACE:-}" ]; then
    exec env QELVO_IN_NAMESPACE=1 unshare --mount --net --fork --propagation private \
        bash "$0" "$deb"
fi

fail() { echo "FAIL: $*" >&2; exit 1; }
work=$(mktemp -d)
chmod 755 "$work" # the service user runs the programs unpacked here
service_pid=
cleanup() {
    [ -n "$service_pid" ] && kill "$service_pid" 2> /dev/null
    rm -rf "$work"
}
trap cleanup EXIT
ip link set lo up

root="$work/root"
dpkg-deb -x "$deb" "$root"
unit="$root/usr/lib/systemd/system/qelvo-catalogue-service.service"
[ -f "$unit" ] || fail "the package has no unit at /usr/lib/systemd/system"
setting() { sed -n "s/^$1=//p" "$unit" | tail -n 1; }

# The user, made as the package's postinst makes it, but into the scratch root's passwd.
mkdir -p "$root/etc"
systemd-sysusers --root="$root" "$root/usr/lib/sysusers.d/qelvo-catalogue-service.conf"
user=$(setting User)
IFS=: read -r _ _ uid gid _ home shell < <(grep "^$user:" "$root/etc/passwd") ||
    fail "sysusers.d made no user $user"
[ "$(setting Group)" = "$(awk -F: -v g="$gid" '$3 == g { print $1 }' "$root/etc/group")" ] ||
    fail "the unit's group is not the user's"

# StateDirectory= and the settings file, where the unit has them; the host's stay untouched
# under the private mounts.
state=/var/lib/$(setting StateDirectory)
mount -t tmpfs tmpfs /var/lib
install -d -o "$uid" -g "$gid" -m "$(setting StateDirectoryMode)" "$state"
settings=$(setting EnvironmentFile)
settings=${settings#-}
mount -t tmpfs tmpfs "$(dirname "$settings")"
cp "$root$settings" "$settings"
echo 'QELVO_OPTIONS=--page-size 7' >> "$settings"

# The environment as systemd builds it: the user's, then Environment=, then the settings file.
declare -A environment=([HOME]="$home" [USER]="$user" [LOGNAME]="$user" [SHELL]="$shell"
    [PATH]=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin)
while read -r -a assignments; do
    for assignment in "${assignments[@]}"; do environment[${assignment%%=*}]=${assignment#*=}; done
done < <(sed -n 's/^Environment=//p' "$unit")
while IFS= read -r line; do
    [[ $line =~ ^([A-Za-z_][A-Za-z0-9_]*)=(.*)$ ]] && environment[${BASH_REMATCH[1]}]=${BASH_REMATCH[2]}
done < "$settings"
as_user=(setpriv --reuid="$uid" --regid="$gid" --clear-groups --no-new-privs
    --inh-caps=-all --bounding-set=-all env -i)
for name in "${!environment[@]}"; do as_user+=("$name=${environment[$name]}"); done

# ExecStart: ${NAME} is one word, $NAME is split into words (systemd.service(5)).
command=()
for word in $(setting ExecStart); do
    if [[ $word =~ ^\$\{([A-Za-z0-9_]+)\}$ ]]; then
        command+=("${environment[${BASH_REMATCH[1]}]}")
    elif [[ $word =~ ^\$([A-Za-z0-9_]+)$ ]]; then
        read -r -a words <<< "${environment[${BASH_REMATCH[1]}]}"
        command+=("${words[@]}")
    else
        command+=("$word")
    fi
done
[ -x "$root${command[0]}" ] || fail "ExecStart names ${command[0]}, which the package lacks"
command[0]=$root${command[0]}

cd "$(setting WorkingDirectory | sed "s|^%S|/var/lib|")"
umask "$(setting UMask)"
"${as_user[@]}" "$root/usr/bin/qelvo-catalogue-generate" \
    --database "${environment[QELVO_DATABASE]}" --records 30 > /dev/null
"${as_user[@]}" "${command[@]}" 2> "$work/service.log" &
service_pid=$!

address="http://${environment[QELVO_HOST]}:${environment[QELVO_PORT]}/qelvo/admin_upload.php?page=1"
for _ in $(seq 50); do
    curl -fsS -o "$work/page" "$address" 2> /dev/null && break
    kill -0 "$service_pid" 2> /dev/null || { cat "$work/service.log" >&2; fail "the service stopped"; }
    sleep 0.2
done
[ -s "$work/page" ] || { cat "$work/service.log" >&2; fail "no page 1 from $address"; }
grep -q "serving 30 records from ${environment[QELVO_DATABASE]} .*(page size 7)" \
    "$work/service.log" || { cat "$work/service.log" >&2; fail "the settings did not reach the service"; }

kill -TERM "$service_pid"
for _ in $(seq 50); do kill -0 "$service_pid" 2> /dev/null || break; sleep 0.2; done
wait "$service_pid" || fail "the service exited with status $? on SIGTERM"
service_pid=
echo "qelvo-catalogue-service from $(basename "$deb"), run as its unit would run it" \
    "(user $user, $state, $settings), served page 1 of its catalogue"
