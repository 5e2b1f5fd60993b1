// The bar as Qt Designer and QUiLoader see it: through the designer plugin only, never by
// linking the bar's library, as a form-building program would.
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QPluginLoader>
#include <QTest>
#include <QUiLoader>
#include <QXmlStreamReader>
#include <QtDesigner/QDesignerFormEditorInterface>
#include <QtDesigner/QDesignerTaskMenuExtension>
#include <QtDesigner/QExtensionManager>
#include <QtUiPlugin/QDesignerCustomWidgetInterface>

using namespace Qt::StringLiterals;

namespace {

QRgb pixelAt(QWidget &widget, int x, int y)
{
    return widget.grab().toImage().pixel(x, y);
}

} // namespace

class TestProgressBarDesigner final : public QObject
{
    Q_OBJECT

public:
    // QUiLoader looks at every designer plugin it finds, Qt WebEngine's too, which wants
    // shared OpenGL contexts set before the application exists.
    static void initMain() { QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts); }

private Q_SLOTS:
    // The plugin offers the bar in the "Qelvo" group; a bar it creates is set up as new (the
    // initial values, drawn at once) at the designer's default size.
    void pluginCreatesABar()
    {
        QPluginLoader loader(QStringLiteral(QELVO_DESIGNER_PLUGIN));
        QVERIFY2(loader.load(), qPrintable(loader.errorString()));
        auto *plugin = qobject_cast<QDesignerCustomWidgetInterface *>(loader.instance());
        QVERIFY(plugin);
        QCOMPARE(plugin->name(), u"progressbar::ProgressBar"_s);
        QCOMPARE(plugin->group(), u"Qelvo"_s);
        QCOMPARE(plugin->includeFile(), u"progressbar/progressbar.h"_s);
        QVERIFY(!plugin->isContainer());
        QVERIFY(!plugin->icon().isNull());

        QWidget parent;
        QWidget *bar = plugin->createWidget(&parent);
        QVERIFY(bar);
        QVERIFY(bar->inherits("progressbar::ProgressBar"));
        QCOMPARE(bar->size(), QSize(295, 20));
        QCOMPARE(bar->property("Max").toInt(), 100);
        QCOMPARE(bar->property("Value").toInt(), 50);
        QCOMPARE(bar->property("Theme").toInt(), 1);
        QCOMPARE(bar->property("Text").toString(), u"Zavo ProgressBar"_s);
        // Theme 1's border (0xCCA83E) along the top edge: the bar drew itself.
        QCOMPARE(pixelAt(*bar, 100, 0), qRgb(0xCC, 0xA8, 0x3E));
    }

    // The form XML a new bar is dropped with: the default size, and every property's initial
    // value, Max before Value so that code generated from it keeps Value inside the range.
    void domXmlCarriesTheDefaults()
    {
        QPluginLoader loader(QStringLiteral(QELVO_DESIGNER_PLUGIN));
        auto *plugin = qobject_cast<QDesignerCustomWidgetInterface *>(loader.instance());
        QVERIFY(plugin);
        QXmlStreamReader xml(plugin->domXml());
        QStringList properties;
        QString widgetClass;
        QString width;
        while (!xml.atEnd()) {
            xml.readNext();
            if (!xml.isStartElement())
                continue;
            if (xml.name() == u"widget")
                widgetClass = xml.attributes().value(u"class"_s).toString();
            else if (xml.name() == u"property")
                properties << xml.attributes().value(u"name"_s).toString();
            else if (xml.name() == u"width")
                width = xml.readElementText();
        }
        QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
        QCOMPARE(widgetClass, u"progressbar::ProgressBar"_s);
        QCOMPARE(width, u"295"_s);
        QCOMPARE(properties.size(), 1 + 15); // geometry and every property but the font
        QVERIFY(properties.indexOf(u"Max"_s) < properties.indexOf(u"Value"_s));
        QVERIFY(properties.contains(u"TextEffectColor"_s));
    }

    // A form using the bar loads through QUiLoader: the bar comes from the plugin and takes the
    // form's values on top of its initial ones.
    void uiLoaderBuildsAForm()
    {
        QUiLoader loader;
        loader.clearPluginPaths();
        loader.addPluginPath(QFileInfo(QStringLiteral(QELVO_DESIGNER_PLUGIN)).absolutePath());
        QVERIFY(loader.availableWidgets().contains(u"progressbar::ProgressBar"_s));
        QFile file(QStringLiteral(QELVO_TEST_FORM));
        QVERIFY(file.open(QIODevice::ReadOnly));
        std::unique_ptr<QWidget> form(loader.load(&file));
        QVERIFY2(form, qPrintable(loader.errorString()));
        auto *bar = form->findChild<QWidget *>(u"downloadProgress"_s);
        QVERIFY(bar);
        QVERIFY(bar->inherits("progressbar::ProgressBar"));
        QCOMPARE(bar->geometry(), QRect(10, 10, 300, 24));
        QCOMPARE(bar->property("Max").toInt(), 60);
        QCOMPARE(bar->property("Value").toInt(), 30);
        QCOMPARE(bar->property("Theme").toInt(), 3);
        QCOMPARE(bar->property("TextEffect").toInt(), 4);
        QCOMPARE(bar->property("Text").toString(), u"下载中 & more"_s);
        QCOMPARE(bar->property("TextStyle").toInt(), 3); // untouched by the form: initial value
        // Theme 3's border (0x3ECC4A), square corners: the top-left pixel is border too.
        QCOMPARE(pixelAt(*bar, 0, 0), qRgb(0x3E, 0xCC, 0x4A));
    }

    // The bar's edit command opens the property form and returns at once, leaving Designer's
    // event loop running; asked again it brings the same form forward, and the form goes when
    // the bar does.
    void editCommandOpensFormWithoutWaiting()
    {
        QPluginLoader loader(QStringLiteral(QELVO_DESIGNER_PLUGIN));
        QVERIFY2(loader.load(), qPrintable(loader.errorString()));
        auto *plugin = qobject_cast<QDesignerCustomWidgetInterface *>(loader.instance());
        QVERIFY(plugin);
        // The least of Designer a plugin registers its extensions with.
        struct DesignerCore final : QDesignerFormEditorInterface
        {
            DesignerCore() { setExtensionManager(new QExtensionManager(this)); }
        } core;
        QExtensionManager *extensions = core.extensionManager();
        plugin->initialize(&core);

        QWidget parent;
        QWidget *bar = plugin->createWidget(&parent);
        auto *menu = qt_extension<QDesignerTaskMenuExtension *>(extensions, bar);
        QVERIFY(menu);
        const auto openForms = [] {
            int forms = 0;
            for (QWidget *window : QApplication::topLevelWidgets())
                forms += qobject_cast<QDialog *>(window) && window->isVisible() ? 1 : 0;
            return forms;
        };
        menu->preferredEditAction()->trigger();
        QCOMPARE(openForms(), 1);
        menu->preferredEditAction()->trigger();
        QCOMPARE(openForms(), 1);
        delete bar;
        QTRY_COMPARE(openForms(), 0);
    }
};

QTEST_MAIN(TestProgressBarDesigner)
#include "tst_progressbardesigner.moc"
