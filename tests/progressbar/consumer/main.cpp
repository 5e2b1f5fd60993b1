// Builds and runs against the installed headers and libraries: one bar, set up and drawn.
#include <platform/control/container.h>
#include <progressbar/progressbar.h>

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    platform::Container container;
    progressbar::ProgressBar bar;
    container.initNew(bar);
    bar.setValue(75);
    // The border of theme 1 is drawn at the top edge.
    return bar.surface().pixel(100, 0) == qRgb(0xCC, 0xA8, 0x3E) ? 0 : 1;
}
