// progressbar-gallery [--screenshot <directory>]
// With --screenshot, renders each page of the gallery to PNG files in the directory and quits;
// on a screen scaled by R (QT_SCALE_FACTOR=2, say) the names end in "@Rx" and the pictures have
// R times the pixels.
#include "gallerywindow.h"

#include "qelvo/progressbar/progressbar.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QTabWidget>
#include <QTimer>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

const QStringList pageNames = {u"progressbar-gallery"_s, u"progressbar-gallery-text"_s,
                               u"progressbar-gallery-live"_s};

// Shows page `page`, and writes it on the event loop's next turn, once its layout has been
// done; then goes on with the next page, and ends the program with the outcome after the last.
void writePage(gallery::GalleryWindow *window, const QDir &directory, const QString &suffix,
               int page)
{
    window->tabs()->setCurrentIndex(page);
    QTimer::singleShot(0, window, [=] {
        const QString path = directory.filePath(pageNames[page] + suffix + u".png"_s);
        if (!window->grab().save(path)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            QCoreApplication::exit(1);
        } else if (page + 1 == pageNames.size()) {
            QCoreApplication::exit(0);
        } else {
            writePage(window, directory, suffix, page + 1);
        }
    });
}

void startScreenshots(gallery::GalleryWindow &window, const QString &directory)
{
    QDir().mkpath(directory);
    window.resize(window.sizeHint().expandedTo(QSize(980, 560)));
    window.show();
    window.liveBar()->setValue(68);
    const double ratio = window.devicePixelRatio();
    const QString suffix = ratio == 1.0 ? QString() : u"@%1x"_s.arg(ratio);
    writePage(&window, QDir(directory), suffix, 0);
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
    if (parser.isSet(screenshot)) {
        startScreenshots(window, parser.value(screenshot));
    } else {
        window.show();
        window.setAnimated(true);
    }
    return QApplication::exec();
}
