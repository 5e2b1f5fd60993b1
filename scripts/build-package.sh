#!/usr/bin/env bash
# Builds the Debian packages (cpack -G DEB) in a Release tree of their own, installed under
# /usr, and checks them:
#   - each package holds exactly the files listed in scripts/package-contents.txt;
#   - together they hold every file a plain `cmake --install` puts down, so nothing installed
#     is left out of the packages (the Designer plugin, outside a plain install, is packaged too);
#   - the programs' dependencies were found by dpkg-shlibdeps.
# Prints each package's size and dependencies. Usage: scripts/build-package.sh [build-dir]
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

build_dir=${1:-build-package}
expected="$root/scripts/package-contents.txt"

# Qt's plugin folder relative to /usr, so that the Designer plugin lands in the package too.
designer_dir="lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)/qt6/plugins/designer"
cmake -S . -B "$build_dir" -G Ninja \
    -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX=/usr \
    -DQELVO_DESIGNER_PLUGIN_DIR:STRING="$designer_dir" \
    -DQELVO_BUILD_TESTS=OFF
cmake --build "$build_dir" -j"$(nproc)"

rm -rf "$build_dir/packages"
cpack --config "$build_dir/CPackConfig.cmake" -G DEB -B "$build_dir/packages"
shopt -s nullglob
debs=("$build_dir"/packages/*.deb)
[ ${#debs[@]} -gt 0 ] || { echo "no package was built" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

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
    qelvo | qelvo-catalogue-service | qelvo-progressbar-gallery | qelvo-progressbar-designer-plugin)
        # A program's dependencies come from dpkg-shlibdeps: at least the C library.
        if ! grep -q 'libc6 (>=' <<< "$depends"; then
            echo "$package: no dependencies from dpkg-shlibdeps" >&2
            status=1
        fi
        ;;
    esac
done
grep -q 'libqt6webenginewidgets6' <<< "$(dpkg-deb -f "$build_dir"/packages/qelvo_*.deb Depends)" || {
    echo "qelvo: Qt WebEngine is missing from its dependencies" >&2
    status=1
}

[ $status -eq 0 ] && echo "Packages in $build_dir/packages are complete."
exit $status
