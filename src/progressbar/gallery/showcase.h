#pragma once

class QWidget;

namespace platform {
class Container;
}

namespace gallery {

// Pages of ready-made bars, each bar set up as new by `container` and then configured.
// The ten themes in both orientations, enabled and disabled.
QWidget *makeThemesPage(platform::Container &container);
// The five text effects and the nine text alignments.
QWidget *makeTextPage(platform::Container &container);

} // namespace gallery
