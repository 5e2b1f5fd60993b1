// The baseline of the start-up benchmark: the least a window with two web views costs. A bare
// main window creates two web views that start loading the given pages and shows itself; the
// benchmark closes it once it is on screen.
//   startup_baseline AD_URL BOARD_URL
#include <QApplication>
#include <QMainWindow>
#include <QWebEngineView>

int main(int argc, char *argv[])
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication application(argc, argv);
    const QStringList arguments = QApplication::arguments();
    if (arguments.size() != 3)
        return 2;

    QMainWindow window;
    window.setFixedSize(867, 598);
    auto *ad = new QWebEngineView(&window);
    ad->setGeometry(592, 0, 273, 569);
    ad->setUrl(QUrl(arguments.at(1)));
    auto *board = new QWebEngineView(&window);
    board->setGeometry(599, 0, 271, 569);
    board->setUrl(QUrl(arguments.at(2)));
    window.show();
    return QApplication::exec();
}
