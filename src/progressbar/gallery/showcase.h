#pragma once

class QWidget;

namespace gallery {

// Pages of ready-made bars, each made with `new` and configured through the typed API.
// The themes (the palette's too) in both orientations, enabled and disabled.
QWidget *makeThemesPage();
// The five text effects, the nine alignments and the text styles.
QWidget *makeTextPage();

} // namespace gallery
