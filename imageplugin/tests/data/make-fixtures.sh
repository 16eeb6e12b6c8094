#!/bin/sh
# Regenerates the fixture images of the plug-in's tests and samples with
# ImageMagick. Run from this folder; the results are committed.
set -eu
C="convert-im6.q16"
command -v "$C" >/dev/null 2>&1 || C=convert

cap() {  # cap NAME FROM TO SIDE: a rounded bar end, 8 x 26
    $C -size 16x26 gradient:"$2-$3" \( -size 16x26 xc:none -fill white -draw "roundrectangle 0,0 15,25 7,7" \) \
       -compose CopyOpacity -composite -crop "8x26+$4+0" +repage -depth 8 -define png:color-type=6 "$1"
}
cap begin.png '#6fa3e8' '#1d4f9a' 0
cap end.png '#6fa3e8' '#1d4f9a' 8
cap begin_h.png '#ffc46b' '#d9730d' 0
cap end_h.png '#ffc46b' '#d9730d' 8
$C -size 4x26 gradient:'#6fa3e8-#1d4f9a' -depth 8 -define png:color-type=2 item.png
$C -size 4x26 gradient:'#ffc46b-#d9730d' -depth 8 -define png:color-type=2 item_h.png
$C -size 2x26 xc:'#143a73' -fill '#9cc0f0' -draw 'line 1,0 1,25' -depth 8 -define png:color-type=2 sep.png
$C -size 2x26 xc:'#a3520a' -fill '#ffe0b0' -draw 'line 1,0 1,25' -depth 8 -define png:color-type=2 sep_lh.png
$C -size 2x26 xc:'#ffe0b0' -fill '#a3520a' -draw 'line 1,0 1,25' -depth 8 -define png:color-type=2 sep_rh.png

# Vertical bar pieces: 140 wide.
$C -size 140x6 gradient:'#3c6e3c-#2b5a2b' -depth 8 -define png:color-type=2 vbegin.png
$C -size 140x6 gradient:'#2b5a2b-#1e421e' -depth 8 -define png:color-type=2 vend.png
$C -size 140x24 gradient:'#5f9e5f-#3c6e3c' -depth 8 -define png:color-type=2 vitem.png
$C -size 140x1 xc:'#b8e0b8' -depth 8 -define png:color-type=2 vsep.png
$C -size 6x10 xc:none -fill white -draw 'polygon 0,0 5,5 0,9' -depth 8 -define png:color-type=6 arrow.png

# Item icons in three formats, for drawing and for measuring.
$C -size 12x12 xc:none -fill '#ffd23f' -stroke '#8a5a00' -draw 'circle 6,6 6,1' -depth 8 -define png:color-type=6 icon.png
$C -size 12x10 xc:none -fill '#e04040' -draw 'rectangle 1,1 10,8' icon.gif
$C -size 30x20 gradient:'#ff8000-#0040ff' -quality 90 photo.jpg
