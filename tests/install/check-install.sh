#!/usr/bin/env bash
# Checks of an installed tree.
# Usage: check-install.sh STEP BUILD_DIR PREFIX [BINDIR SBINDIR DATADIR MANDIR WEB_ENGINE]
#   install        installs BUILD_DIR into PREFIX (a scratch folder, emptied first)
#   layout         every file of the client, the service and the progress bar is where its kind
#                  belongs, and the web engine plugin where the client looks for it (WEB_ENGINE,
#                  relative to BINDIR); the icons have the sizes their folders say; the
#                  installed client answers --version without a display
#   desktop-entry  desktop-file-validate accepts the menu entry
#   metainfo       appstreamcli accepts the AppStream description (without the network)
# A validator that is not installed skips its step (exit 77) and says so.
set -euo pipefail
step=$1 build_dir=$2 prefix=$3
bindir=${4:-bin} sbindir=${5:-sbin} datadir=${6:-share} mandir=${7:-share/man}
web_engine=${8:-../lib/qelvo/libqelvo-webengine.so}
app_id=org.qelvo.Qelvo

fail() { echo "FAIL: $*" >&2; exit 1; }
skip_without() {
    command -v "$1" > /dev/null || { echo "SKIPPED: $1 is not installed (scripts/install-deps.sh installs it)"; exit 77; }
}
# Width and height of a PNG from its header.
png_size() { od -An -tu1 -j16 -N8 "$1" | awk '{ printf "%dx%d", $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8 }'; }

case "$step" in
install)
    rm -rf "$prefix"
    cmake --install "$build_dir" --prefix "$prefix"
    ;;
layout)
    for file in \
        "$bindir/qelvo" "$sbindir/qelvo-catalogue-service" "$bindir/qelvo-catalogue-generate" \
        "$bindir/qelvo-catalogue-import" \
        "$bindir/progressbar-gallery" \
        "$datadir/qelvo/dada/skin.she" "$datadir/qelvo/dada/skin-dark.she" \
        "$datadir/applications/$app_id.desktop" \
        "$datadir/metainfo/$app_id.metainfo.xml" \
        "$mandir/man1/qelvo.1" \
        "$datadir/icons/hicolor/scalable/apps/$app_id.svg" \
        lib*/cmake/QelvoProgressBar/QelvoProgressBarConfig.cmake \
        include/qelvo/progressbar/progressbar.h; do
        # shellcheck disable=SC2086 # lib* may be lib or lib/<multiarch>
        compgen -G "$prefix/"$file > /dev/null || fail "not installed: $file"
    done
    [ -f "$prefix/$bindir/$web_engine" ] || fail "no web engine plugin at $bindir/$web_engine"
    for size in 16 22 24 32 48 64 128 256; do
        icon="$prefix/$datadir/icons/hicolor/${size}x${size}/apps/$app_id.png"
        [ -f "$icon" ] || fail "no ${size}x${size} icon"
        [ "$(png_size "$icon")" = "${size}x${size}" ] || fail "$icon is $(png_size "$icon")"
    done
    version=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$prefix/$bindir/qelvo" --version)
    [ "$version" = "qelvo 3.0" ] || fail "installed qelvo --version said: $version"
    if command -v groff > /dev/null; then
        warnings=$(LC_ALL=C.UTF-8 groff -man -Tutf8 -ww -z "$prefix/$mandir/man1/qelvo.1" 2>&1)
        [ -z "$warnings" ] || fail "qelvo.1: $warnings"
    fi
    ;;
desktop-entry)
    skip_without desktop-file-validate
    desktop-file-validate "$prefix/$datadir/applications/$app_id.desktop"
    ;;
metainfo)
    skip_without appstreamcli
    appstreamcli validate --no-net --explain "$prefix/$datadir/metainfo/$app_id.metainfo.xml"
    ;;
*)
    fail "unknown step $step"
    ;;
esac
echo "$step: ok"
