// Builds and runs against the installed headers and libraries as C++17: one bar made with
// `new`, given a value through the typed API and drawn; the property form over it.
#include <qelvo/progressbar/editor/propertyeditor.h>
#include <qelvo/progressbar/progressbar.h>

#include <QApplication>
#include <QImage>

static_assert(__cplusplus == 201703L, "the consumer must be built as C++17");

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    auto *bar = new qelvo::ProgressBar;
    bar->resize(200, 20);
    bar->setValue(75);
    bar->setTextStyle(qelvo::ProgressBar::TextStyle::Format);
    qelvo::PropertyEditor editor(*bar);
    QImage image(200, 20, QImage::Format_RGB32);
    image.fill(Qt::white);
    bar->render(&image);
    const bool drawn = image.pixel(100, 0) == qRgb(0xCC, 0xA8, 0x3E); // theme 1's border
    const bool text = bar->displayedText() == QStringLiteral("75%");
    delete bar;
    return drawn && text ? 0 : 1;
}
