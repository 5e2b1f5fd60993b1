#!/usr/bin/env bash
# Renders the application icon's PNG sizes for the hicolor theme from its SVG. The PNGs are
# committed, so a build needs no SVG renderer; run this after changing the SVG
# (needs rsvg-convert from librsvg2-bin).
set -euo pipefail
cd "$(dirname "$0")/../data/icons"
for size in 16 22 24 32 48 64 128 256; do
    mkdir -p "hicolor/${size}x${size}/apps"
    rsvg-convert -w "$size" -h "$size" org.qelvo.Qelvo.svg -o "hicolor/${size}x${size}/apps/org.qelvo.Qelvo.png"
done
