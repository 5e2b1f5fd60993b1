// progressbar-gallery [--screenshot <directory>]
// With --screenshot, renders each page of the gallery to PNG files in the directory and quits;
// on a screen scaled by R (QT_SCALE_FACTOR=2, say) the names end in "@Rx" and the pictures have
// R times the pixels.
#include "gallerywindow.h"

#include "progressbar/progressbar.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QTabWidget>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

int writeScreenshots(gallery::GalleryWindow &window, const QString &directory)
{
    QDir().mkpath(directory);
    window.resize(window.sizeHint().expandedTo(QSize(980, 560)));
    window.show();
    const QStringList names = {u"progressbar-gallery"_s, u"progressbar-gallery-text"_s,
                               u"progressbar-gallery-live"_s};
    window.liveBar()->setValue(68);
    const double ratio = window.devicePixelRatio();
    const QString suffix = ratio == 1.0 ? QString() : u"@%1x"_s.arg(ratio);
    for (int i = 0; i < names.size(); ++i) {
        window.tabs()->setCurrentIndex(i);
        QApplication::processEvents();
        const QString path = QDir(directory).filePath(names[i] + suffix + u".png"_s);
        if (!window.grab().save(path)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(u"progressbar-gallery"_s);
    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption screenshot(
        u"screenshot"_s, u"Write the gallery's pages as PNG files and quit."_s, u"directory"_s);
    parser.addOption(screenshot);
    parser.process(app);

    gallery::GalleryWindow window;
    if (parser.isSet(screenshot))
        return writeScreenshots(window, parser.value(screenshot));
    window.show();
    window.setAnimated(true);
    return QApplication::exec();
}
