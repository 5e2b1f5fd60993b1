#pragma once

#include "themecolors.h"

#include <QImage>
#include <QPainter>
#include <QRgb>

namespace qelvo::progressbar {

// What a bar looks like before its value is known, in device pixels: its shape (rounded by
// `corner`, the border `stroke` wide, its outer edge one border width in from the right and
// bottom) and its colours.
struct BarLook
{
    enum class Along { Horizontal, Vertical, None };

    ThemeTable colours{};
    Along along = Along::Horizontal;
    QRgb cleared = 0; // the shape's colour, with its alpha, when `along` is None
    int width = 0;
    int height = 0;
    int stroke = 1;
    double corner = 0;

    bool operator==(const BarLook &) const = default;
};

// The whole bar drawn empty and drawn full, antialiased, over transparency. A bar showing a
// value copies the filled part from one and the rest from the other: two blits, where drawing
// the antialiased shapes at every update cost several times more, four times so at ratio 2.
struct BarPictures
{
    QImage empty; // null for a bar too large to keep pictures of (over a megabyte each)
    QImage full;  // null too when `along` is None: such a bar is only cleared
};

// The pictures of `look`. Bars that look alike share one pair: the pairs last asked for are
// kept for the thread (the widgets' thread), up to a few megabytes.
BarPictures barPictures(const BarLook &look);

// Draws `part` (device pixels) of the bar of `look`, empty or full, straight onto `painter`:
// what the pictures hold, for a bar too large to keep them of.
void drawBarPart(QPainter &painter, const BarLook &look, bool full, const QRect &part);

} // namespace qelvo::progressbar
