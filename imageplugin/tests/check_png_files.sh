#!/bin/sh
# Renders the sample bars through the plain C loader and checks the PNG files
# with independent tools: pngcheck for the chunk layout, ImageMagick for the
# image type. Also lays the item images of layout modes 1 and 2 side by side
# so that the bars can be looked at.
#     check_png_files.sh LOADER PLUGIN DATA_FOLDER OUTPUT_FOLDER
set -eu
loader=$1 plugin=$2 data=$3 out=$4
rm -rf "$out"
"$loader" "$plugin" "$data" "$out"

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# chunk FILE: the chunk names pngcheck lists, one line.
chunks() { pngcheck -v "$1" | sed -n 's/^  chunk \([A-Za-z]*\).*/\1/p' | tr '\n' ' '; }
# expect_palette FILE transparent|opaque: colour type 3 with PLTE, and a
# transparency chunk only where the image has transparent parts.
expect_palette() {
    pngcheck -v "$1" | grep -q "8-bit palette" || fail "$1 is not an 8-bit palette image"
    if [ "$2" = transparent ]; then
        case " $(chunks "$1")" in *" PLTE tRNS "*) ;; *) fail "$1 lacks PLTE followed by tRNS: $(chunks "$1")";; esac
        type=PaletteAlpha
    else
        case " $(chunks "$1")" in *" PLTE "*) ;; *) fail "$1 lacks PLTE";; esac
        case " $(chunks "$1")" in *tRNS*) fail "$1 has tRNS but nothing transparent";; esac
        type=Palette
    fi
    [ "$(identify -format '%[type]' "$1")" = "$type" ] || fail "$1: identify says $(identify -format '%[type]' "$1")"
}
expect_rgba() {
    pngcheck -v "$1" | grep -q "32-bit RGB+alpha" || fail "$1 is not RGBA"
}

expect_palette "$out/mode0.png" transparent
expect_rgba "$out/mode0-truecolor.png"
expect_palette "$out/mode0-vertical.png" opaque
expect_palette "$out/formatted.png" opaque

items="menu_i0 menu_i1 menu_i2 menu_i3 menu_i4"
expected1=""
for i in $items; do expected1="$expected1 $i.png ${i}h.png"; done
expected1="$expected1 menu_b.png menu_e.png menu_s.png"
expected2="$expected1 menu_bh.png menu_eh.png menu_srh.png menu_slh.png"
for mode in 1 2; do
    eval expected=\$expected$mode
    want=$(printf '%s\n' $expected | sort | tr '\n' ' ')
    have=$(ls "$out/mode$mode" | sort | tr '\n' ' ')
    [ "$want" = "$have" ] || fail "mode $mode wrote: $have; expected: $want"
    # The rounded ends and the item cuts of the bar have transparent corners;
    # the separators are opaque.
    for f in "$out/mode$mode"/*.png; do
        case "$f" in *_s.png|*_srh.png|*_slh.png) expect_palette "$f" opaque;; *) expect_palette "$f" transparent;; esac
    done
done

# Every item image is as high as the bar's end images.
height=$(identify -format '%h' "$out/mode1/menu_b.png")
for i in $items; do
    [ "$(identify -format '%h' "$out/mode1/$i.png")" = "$height" ] || fail "$i.png height"
done

# Whole bars for people to look at.
for mode in 1 2; do
    d="$out/mode$mode"
    convert "$d/menu_b.png" "$d/menu_i0.png" "$d/menu_s.png" "$d/menu_i1.png" "$d/menu_s.png" "$d/menu_i2.png" \
            "$d/menu_s.png" "$d/menu_i3.png" "$d/menu_s.png" "$d/menu_i4.png" "$d/menu_e.png" \
            -background none +append +repage "$out/mode$mode-assembled.png"
    convert "$d/menu_b.png" "$d/menu_i0.png" "$d/menu_s.png" "$d/menu_i1h.png" "$d/menu_s.png" "$d/menu_i2.png" \
            "$d/menu_s.png" "$d/menu_i3.png" "$d/menu_s.png" "$d/menu_i4.png" "$d/menu_e.png" \
            -background none +append +repage "$out/mode$mode-hover-on-item1.png"
done

checked=$(find "$out" -name '*.png' | wc -l)
if [ "$failures" -ne 0 ]; then
    echo "$failures check(s) failed"
    exit 1
fi
echo "all checks passed on $checked PNG files in $out"
