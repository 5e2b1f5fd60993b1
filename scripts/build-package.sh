#!/usr/bin/env bash
# Builds the Debian packages (cpack -G DEB) in a Release tree of their own, installed under
# /usr, and checks them:
#   - each package holds exactly the files listed in scripts/package-contents.txt;
#   - together they hold every file a plain `cmake --install` puts down, so nothing installed
#     is left out of the packages (the Designer plugin, outside a plain install, is packaged too);
#   - the programs' dependencies were found by dpkg-shlibdeps;
#   - every program and plugin is stripped, and its debug information is in the -dbgsym package
#     (.ddeb) beside it, under its build id;
#   - no shipped file names the folder the packages were built in;
#   - lintian finds nothing (to the level "info") but the tags scripts/lintian-suppressed-tags
#     gives a reason for;
#   - the service package's unit, run as the unit would run it, serves page 1
#     (scripts/try-service-package.sh).
# Prints each package's size and dependencies. Usage: scripts/build-package.sh [build-dir]
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

build_dir=${1:-build-package}
expected="$root/scripts/package-contents.txt"

# Qt's plugin folder relative to /usr, so that the Designer plugin lands in the package too.
designer_dir="lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)/qt6/plugins/designer"
# The flags Debian builds its own packages with: debug information for the -dbgsym packages,
# hardening (fortified functions, stack protector, read-only relocations bound at start), and
# this folder mapped to "." in everything the compiler writes, so that no shipped file, nor its
# debug information, names where it was built.
export DEB_BUILD_MAINT_OPTIONS="hardening=+all"
cxxflags="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)"
ldflags=$(dpkg-buildflags --get LDFLAGS)
cmake -S . -B "$build_dir" -G Ninja \
    -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_CXX_FLAGS="$cxxflags" \
    -DCMAKE_EXE_LINKER_FLAGS="$ldflags" \
    -DCMAKE_SHARED_LINKER_FLAGS="$ldflags" \
    -DCMAKE_MODULE_LINKER_FLAGS="$ldflags" \
    -DCMAKE_INSTALL_PREFIX=/usr \
    -DQELVO_DESIGNER_PLUGIN_DIR:STRING="$designer_dir" \
    -DQELVO_BUILD_TESTS=OFF
cmake --build "$build_dir" -j"$(nproc)"

rm -rf "$build_dir/packages"
cpack --config "$build_dir/CPackConfig.cmake" -G DEB -B "$build_dir/packages"
shopt -s nullglob
debs=("$build_dir"/packages/*.deb)
ddebs=("$build_dir"/packages/*.ddeb)
[ ${#debs[@]} -gt 0 ] || { echo "no package was built" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# CMake 3.25 writes the md5sums of a -dbgsym package with the absolute path of CPack's staging
# folder (a build path, and `dpkg --verify` finds no such file), and gives the package no
# /usr/share/doc entry. Each is rebuilt with its md5sums relative to its root and its doc
# folder a link to that of the package it belongs to, as Debian's own -dbgsym packages have it.
for ddeb in "${ddebs[@]}"; do
    tree="$work/ddeb"
    rm -rf "$tree"
    dpkg-deb -R "$ddeb" "$tree"
    sed -i -E 's|^([0-9a-f]{32})  .*/(usr/lib/debug/)|\1  \2|' "$tree/DEBIAN/md5sums"
    package=$(dpkg-deb -f "$ddeb" Package)
    mkdir -p "$tree/usr/share/doc"
    ln -s "${package%-dbgsym}" "$tree/usr/share/doc/$package"
    dpkg-deb --root-owner-group --build "$tree" "$ddeb" > /dev/null
done
rm -rf "$work/ddeb"

# "package ./path" for every file and link (not folder) in every package.
for deb in "${debs[@]}"; do
    package=$(dpkg-deb -f "$deb" Package)
    dpkg-deb -c "$deb" | awk -v p="$package" '$1 !~ /^d/ { print p, $6 }'
done | LC_ALL=C sort > "$work/contents.txt"

status=0
if ! diff -u <(LC_ALL=C sort "$expected") "$work/contents.txt"; then
    echo "The packages' contents differ from $expected (- expected, + built)." >&2
    status=1
fi

DESTDIR="$work/install" cmake --install "$build_dir" > /dev/null
(cd "$work/install" && find . ! -type d | sed 's|^\./|./|') | LC_ALL=C sort > "$work/installed.txt"
awk '{ print $2 }' "$work/contents.txt" | LC_ALL=C sort > "$work/packaged.txt"
unpackaged=$(LC_ALL=C comm -23 "$work/installed.txt" "$work/packaged.txt")
if [ -n "$unpackaged" ]; then
    printf 'Installed but in no package (give their install rules a packaged component):\n%s\n' "$unpackaged" >&2
    status=1
fi

for deb in "${debs[@]}"; do
    package=$(dpkg-deb -f "$deb" Package)
    depends=$(dpkg-deb -f "$deb" Depends)
    size=$(stat -c %s "$deb")
    installed=$(dpkg-deb -f "$deb" Installed-Size)
    printf '%s: %s bytes, %s KiB installed\n  Depends: %s\n' "$package" "$size" "$installed" "$depends"
    case "$package" in
    qelvo | qelvo-catalogue-service | libqelvo-progressbar3 | qelvo-progressbar-gallery | qelvo-progressbar-designer-plugin)
        # A program's dependencies come from dpkg-shlibdeps: at least the C library.
        if ! grep -q 'libc6 (>=' <<< "$depends"; then
            echo "$package: no dependencies from dpkg-shlibdeps" >&2
            status=1
        fi
        ;;
    esac
done
# Each ELF file of a package: stripped, with its debug information under its build id in the
# package's -dbgsym package.
for deb in "${debs[@]}"; do
    package=$(dpkg-deb -f "$deb" Package)
    mkdir -p "$work/unpacked/$package"
    dpkg-deb -x "$deb" "$work/unpacked/$package"
    for ddeb in "${ddebs[@]}"; do
        [ "$(dpkg-deb -f "$ddeb" Package)" = "$package-dbgsym" ] && dpkg-deb -x "$ddeb" "$work/unpacked/$package"
    done
    while IFS= read -r -d '' file; do
        [ "$(head -c 4 "$file" | od -An -c | tr -d ' ')" = '177ELF' ] || continue
        name=${file#"$work/unpacked/$package"}
        sections=$(readelf -SW "$file")
        if grep -qE '\.(symtab|debug_info) ' <<< "$sections"; then
            echo "$package: $name is not stripped" >&2
            status=1
        fi
        build_id=$(readelf -nW "$file" | sed -n 's/.*Build ID: //p')
        debug_file="usr/lib/debug/.build-id/${build_id:0:2}/${build_id:2}.debug"
        if [ -z "$build_id" ] || [ ! -f "$work/unpacked/$package/$debug_file" ]; then
            echo "$package: no debug information for $name in $package-dbgsym" >&2
            status=1
        fi
    done < <(find "$work/unpacked/$package" -path '*/usr/lib/debug' -prune -o -type f -print0)
done

# Paths of the build machine have no place in what is shipped (debug information included).
if grep -rlF -e "$root/" "$work/unpacked"; then
    echo "The files above name the build folder $root" >&2
    status=1
fi

# lintian, unless it is not installed (scripts/install-deps.sh installs it).
if command -v lintian > /dev/null; then
    started=$SECONDS
    if ! lintian --fail-on error,warning,info --display-info --suppress-tags-from-file \
        "$root/scripts/lintian-suppressed-tags" "${debs[@]}" "${ddebs[@]}"; then
        echo "lintian found faults in the packages" >&2
        status=1
    fi
    echo "lintian took $((SECONDS - started)) s"
else
    echo "SKIPPED: lintian is not installed" >&2
fi

for ddeb in "${ddebs[@]}"; do
    printf '%s: %s bytes, %s KiB installed\n' "$(dpkg-deb -f "$ddeb" Package)" \
        "$(stat -c %s "$ddeb")" "$(dpkg-deb -f "$ddeb" Installed-Size)"
done

bash "$root/scripts/try-service-package.sh" "$build_dir"/packages/qelvo-catalogue-service_*.deb ||
    status=1

client_depends=$(dpkg-deb -f "$build_dir"/packages/qelvo_*.deb Depends)
grep -q 'libqt6webenginewidgets6' <<< "$client_depends" || {
    echo "qelvo: Qt WebEngine is missing from its dependencies" >&2
    status=1
}
grep -qw 'xdg-utils' <<< "$client_depends" || {
    echo "qelvo: xdg-utils, which opens its links, is missing from its dependencies" >&2
    status=1
}

[ $status -eq 0 ] && echo "Packages in $build_dir/packages are complete."
exit $status
