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
#   manual-pages   every installed program has a manual page whose OPTIONS section lists the
#                  options its --help lists, no more and no fewer; every installed page, as
#                  man renders it under a UTF-8 locale, holds every character it was written
#                  with (those of --help too, for a page made from it) and no "?" in their
#                  place
#   systemd-unit   systemd-analyze verifies the service's unit and rates its sandbox at 2.0 or
#                  less ("OK"), printing the rating; systemd-sysusers makes its user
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
        "$mandir/man1/qelvo.1.gz" \
        lib/systemd/system/qelvo-catalogue-service.service \
        lib/sysusers.d/qelvo-catalogue-service.conf \
        etc/default/qelvo-catalogue-service \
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
    # Paths in installed files name the prefix installed to, not the one the tree was
    # configured for.
    zgrep -qF "$prefix/$datadir/qelvo/dada/skin.she" "$prefix/$mandir/man1/qelvo.1.gz" ||
        fail "qelvo.1 does not name the installed skin $prefix/$datadir/qelvo/dada/skin.she"
    grep -q "^ExecStart=$prefix/$sbindir/qelvo-catalogue-service " \
        "$prefix/lib/systemd/system/qelvo-catalogue-service.service" ||
        fail "the unit does not start the installed $prefix/$sbindir/qelvo-catalogue-service"
    ;;
manual-pages)
    skip_without groff
    skip_without help2man # the build makes the pages with it
    skip_without man
    skip_without perl
    # Options (--name) in the OPTIONS section of a page, rendered without hyphenation on long
    # lines so that no option is broken across two.
    page_options() {
        zcat "$1" | LC_ALL=C.UTF-8 groff -man -Tutf8 -rLL=400n -rHY=0 -P-cbou 2> /dev/null |
            awk '/^[A-Z]/ { in_options = ($0 == "OPTIONS") } in_options' |
            grep -o -- '--[a-z0-9][a-z0-9-]*' | sort -u
    }
    # The characters beyond ASCII in a text, one a line, each once.
    characters() { LC_ALL=C.UTF-8 grep -o '[^ -~[:space:]]' | sort -u || true; }
    # The characters a page was written with: as they stand, or as preconv's escapes
    # (\[u957F]) that the build writes them as.
    written_characters() {
        zcat "$1" | perl -CS -pe 's/\\\[u([0-9A-Fa-f]{4,6})\]/chr(hex($1))/ge' | characters
    }
    rendered() { LC_ALL=C.UTF-8 MANWIDTH=200 MANPAGER=cat man -l "$1" 2> /dev/null; }
    question_marks() { tr -cd '?' | wc -c; }
    # Every character of `$2` (one a line) in the page `$1` as man renders it, and no more "?"
    # there than the page was written with: a page in the wrong encoding, or one written in
    # an ASCII locale, shows "?" where text stood.
    renders_whole() {
        local page=$1 wanted=$2 text
        text=$(rendered "$page")
        [ -n "$text" ] || fail "man renders nothing of $(basename "$page")"
        while IFS= read -r character; do
            [ -z "$character" ] || [[ $text == *"$character"* ]] ||
                fail "$(basename "$page") as man renders it lacks \"$character\""
        done <<< "$wanted"
        local written shown
        written=$(zcat "$page" | question_marks)
        shown=$(question_marks <<< "$text")
        [ "$shown" -le "$written" ] ||
            fail "$(basename "$page") as man renders it holds $shown \"?\", written with $written"
    }
    pages=0
    while IFS= read -r page; do
        renders_whole "$page" "$(written_characters "$page")"
        pages=$((pages + 1))
    done < <(find "$prefix/$mandir" -name '*.gz' -type f | sort)
    [ "$pages" -gt 0 ] || fail "no manual page installed under $mandir"
    checked=0
    for program in "$prefix/$bindir"/* "$prefix/$sbindir"/*; do
        name=$(basename "$program")
        page=$(compgen -G "$prefix/$mandir/man[18]/$name.[18].gz" | head -n 1) ||
            fail "$name has no manual page"
        # Every warning but "cannot adjust line": an installed path (the prefix is the
        # installer's) may be longer than a line, and cannot be broken.
        warnings=$(zcat "$page" | LC_ALL=C.UTF-8 groff -man -Tutf8 -ww -Wbreak -z 2>&1)
        [ -z "$warnings" ] || fail "$(basename "$page"): $warnings"
        # Under the sanitizers (scripts/sanitize.sh) a Qt program that prints its help leaves
        # by exit(), with its application object unfreed; that says nothing about its options.
        help_text=$(env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=offscreen LC_ALL=C.UTF-8 \
            ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" "$program" --help)
        help_options=$(grep -o -- '--[a-z0-9][a-z0-9-]*' <<< "$help_text" | sort -u)
        [ -n "$help_options" ] || fail "$name --help lists no options"
        if ! diff -u --label "$name --help" --label "$(basename "$page")" \
            <(echo "$help_options") <(page_options "$page"); then
            fail "the options in $(basename "$page") differ from $name --help"
        fi
        # A page made from --help (by help2man, as its first line says) holds what it writes,
        # as the build ran it: in a UTF-8 locale.
        if zcat "$page" | head -n 3 | grep -q 'generated by help2man'; then
            renders_whole "$page" "$(characters <<< "$help_text")"
        fi
        checked=$((checked + 1))
    done
    echo "$checked programs' pages list their options; $pages pages render every character"
    ;;
systemd-unit)
    skip_without systemd-analyze
    unit="$prefix/lib/systemd/system/qelvo-catalogue-service.service"
    # verify also looks for the program and for the manual page the unit names.
    MANPATH="$prefix/$mandir" SYSTEMD_LOG_COLOR=0 systemd-analyze verify "$unit"
    rating=$(systemd-analyze security --offline=true --threshold=20 "$unit" 2>&1) || {
        echo "$rating"
        fail "the unit's exposure is above 2.0"
    }
    grep '^✗' <<< "$rating" || true
    grep 'Overall exposure' <<< "$rating"
    root=$(mktemp -d)
    trap 'rm -rf "$root"' EXIT
    mkdir "$root/etc"
    systemd-sysusers --root="$root" "$prefix/lib/sysusers.d/qelvo-catalogue-service.conf"
    user=$(sed -n 's/^User=//p' "$unit")
    home=$(awk -F: -v u="$user" '$1 == u { print $6 }' "$root/etc/passwd")
    [ "$home" = "/var/lib/$(sed -n 's/^StateDirectory=//p' "$unit")" ] ||
        fail "sysusers.d gives $user the home '$home', not the unit's state folder"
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
