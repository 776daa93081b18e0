#!/usr/bin/env bash
# `cmake --install` of a build folder into a temporary prefix puts every file of the
# desktop integration in its place, and the files are what their tools accept.
#   check_install.sh BUILD_DIR
set -euo pipefail
build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null

expected=(
    bin/kyn230e bin/kyn230e-cli bin/kyn230e-sim
    share/applications/kyn230e.desktop
    share/mime/packages/kyn230e.xml
    share/icons/hicolor/scalable/apps/kyn230e.svg
    share/man/man1/kyn230e-cli.1
    share/doc/kyn230e/manual.md
)
for size in 16 32 48 64 128 256; do
    expected+=("share/icons/hicolor/${size}x${size}/apps/kyn230e.png")
done
status=0
for file in "${expected[@]}"; do
    if [ ! -s "$prefix/$file" ]; then
        echo "missing: $file" >&2
        status=1
    fi
done
for size in 16 32 48 64 128 256; do
    png="$prefix/share/icons/hicolor/${size}x${size}/apps/kyn230e.png"
    [ -s "$png" ] || continue
    # A PNG's width and height stand at bytes 16..23 of its header.
    dims=$(od -An -tu1 -j16 -N8 "$png" | awk '{print $3*256+$4 "x" $7*256+$8}')
    if [ "$dims" != "${size}x${size}" ]; then
        echo "icon ${size}x${size} is $dims" >&2
        status=1
    fi
done

desktop-file-validate "$prefix/share/applications/kyn230e.desktop" || status=1
grep -q '^Exec=kyn230e %F$' "$prefix/share/applications/kyn230e.desktop" || { echo "Exec line" >&2; status=1; }
for type in application/x-kyn230e-system application/x-kyn230e-profile application/x-kyn230e-config; do
    grep -q "MimeType=.*$type;" "$prefix/share/applications/kyn230e.desktop" || { echo "desktop lacks $type" >&2; status=1; }
done
# The MIME types are known to shared-mime-info once its database is built from the XML.
mkdir -p "$prefix/mimedb/packages"
cp "$prefix/share/mime/packages/kyn230e.xml" "$prefix/mimedb/packages/"
update-mime-database "$prefix/mimedb" >/dev/null 2>&1
for pair in "*.mem:application/x-kyn230e-system" "*.pfl:application/x-kyn230e-profile" "*.cg2:application/x-kyn230e-config"; do
    grep -qF "${pair#*:}:${pair%%:*}" "$prefix/mimedb/globs" || { echo "no glob ${pair%%:*}" >&2; status=1; }
done
# The man page renders without complaint and names the print command.
man_out=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$prefix/share/man/man1/kyn230e-cli.1" 2>&1 >/dev/null || true)
[ -z "$man_out" ] || { echo "man: $man_out" >&2; status=1; }
grep -q 'print' "$prefix/share/man/man1/kyn230e-cli.1" || status=1
"$prefix/bin/kyn230e-cli" --version | grep -q '^kyn230e-cli ' || { echo "kyn230e-cli --version" >&2; status=1; }
exit $status
