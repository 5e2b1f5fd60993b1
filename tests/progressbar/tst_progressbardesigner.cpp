// The bar as Qt Designer and QUiLoader see it, through the designer plugin, and a form
// compiled by uic beside the same form loaded by QUiLoader.
#include "ui_downloadform.h"
#include "ui_typedform.h"

#include "qelvo/progressbar/progressbar.h"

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
#include <QtUiPlugin/QDesignerCustomWidgetCollectionInterface>
#include <QtUiPlugin/QDesignerCustomWidgetInterface>

using namespace Qt::StringLiterals;

namespace {

QRgb pixelAt(QWidget &widget, int x, int y)
{
    return widget.grab().toImage().pixel(x, y);
}

// The form at `path` as QUiLoader builds it with this build's plugin only; null when it
// cannot (the reason in `error`).
std::unique_ptr<QWidget> loadForm(const QString &path, QString *error)
{
    QUiLoader loader;
    loader.clearPluginPaths();
    loader.addPluginPath(QFileInfo(QStringLiteral(QELVO_DESIGNER_PLUGIN)).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = file.errorString();
        return nullptr;
    }
    std::unique_ptr<QWidget> form(loader.load(&file));
    *error = loader.errorString();
    return form;
}

// The plugin's offer of `name`, from the collection the plugin library holds.
QDesignerCustomWidgetInterface *offered(QPluginLoader &loader, const QString &name)
{
    auto *collection = qobject_cast<QDesignerCustomWidgetCollectionInterface *>(loader.instance());
    if (!collection)
        return nullptr;
    for (QDesignerCustomWidgetInterface *widget : collection->customWidgets()) {
        if (widget->name() == name)
            return widget;
    }
    return nullptr;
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
    // The plugin offers the typed bar in the "Qelvo" group and the compatibility class beside
    // it; a bar either makes is ready as `new` makes it, at its size hint, drawn at once.
    void pluginCreatesBars_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("group");
        QTest::addColumn<QString>("include");
        QTest::newRow("typed") << u"qelvo::ProgressBar"_s << u"Qelvo"_s
                               << u"qelvo/progressbar/progressbar.h"_s;
        QTest::newRow("compatibility")
            << u"progressbar::ProgressBar"_s << u"Qelvo (compatibility)"_s
            << u"progressbar/progressbar.h"_s;
    }
    void pluginCreatesBars()
    {
        QFETCH(QString, name);
        QPluginLoader loader(QStringLiteral(QELVO_DESIGNER_PLUGIN));
        QVERIFY2(loader.load(), qPrintable(loader.errorString()));
        QDesignerCustomWidgetInterface *plugin = offered(loader, name);
        QVERIFY(plugin);
        QTEST(plugin->group(), "group");
        QTEST(plugin->includeFile(), "include");
        QVERIFY(!plugin->isContainer());
        QVERIFY(!plugin->icon().isNull());

        QWidget parent;
        QWidget *widget = plugin->createWidget(&parent);
        QCOMPARE(QString::fromLatin1(widget->metaObject()->className()), name);
        // The plugin links the application's library: the class is the application's.
        auto *bar = qobject_cast<qelvo::ProgressBar *>(widget);
        QVERIFY(bar);
        QCOMPARE(bar->size(), bar->sizeHint());
        QCOMPARE(bar->maximum(), 100);
        QCOMPARE(bar->value(), 50);
        QCOMPARE(bar->theme(), qelvo::ProgressBar::Theme::Gold);
        QCOMPARE(bar->text(), u"Zavo ProgressBar"_s);
        // Theme 1's border (0xCCA83E) along the top edge: the bar drew itself.
        QCOMPARE(pixelAt(*bar, 100, 0), qRgb(0xCC, 0xA8, 0x3E));

        // The form XML a new bar is dropped with: its class and default size, nothing more,
        // since the class itself has the set-up values.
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
        QCOMPARE(widgetClass, name);
        QCOMPARE(width, QString::number(bar->sizeHint().width()));
        QCOMPARE(properties, QStringList{u"geometry"_s});
    }

    // A form written before the typed names loads through QUiLoader: the bar is the
    // compatibility class, an application's qelvo::ProgressBar, with the form's values on top
    // of the set-up ones.
    void uiLoaderBuildsAForm()
    {
        QUiLoader loader;
        loader.clearPluginPaths();
        loader.addPluginPath(QFileInfo(QStringLiteral(QELVO_DESIGNER_PLUGIN)).absolutePath());
        QVERIFY(loader.availableWidgets().contains(u"progressbar::ProgressBar"_s));
        QVERIFY(loader.availableWidgets().contains(u"qelvo::ProgressBar"_s));
        QString error;
        const std::unique_ptr<QWidget> form = loadForm(QStringLiteral(QELVO_TEST_FORM), &error);
        QVERIFY2(form, qPrintable(error));
        auto *bar =
            qobject_cast<qelvo::ProgressBar *>(form->findChild<QWidget *>(u"downloadProgress"_s));
        QVERIFY(bar);
        QVERIFY(bar->inherits("progressbar::ProgressBar"));
        QCOMPARE(bar->geometry(), QRect(10, 10, 300, 24));
        QCOMPARE(bar->maximum(), 60);
        QCOMPARE(bar->value(), 30);
        QCOMPARE(bar->theme(), qelvo::ProgressBar::Theme::Green);
        QCOMPARE(bar->textEffect(), qelvo::ProgressBar::TextEffect::Outline);
        QCOMPARE(bar->text(), u"下载中 & more"_s);
        QCOMPARE(bar->textStyle(), qelvo::ProgressBar::TextStyle::Text); // set-up value
        // Theme 3's border (0x3ECC4A), square corners: the top-left pixel is border too.
        QCOMPARE(pixelAt(*bar, 0, 0), qRgb(0x3E, 0xCC, 0x4A));
    }

    // The same form compiled by uic draws the same pixels as through QUiLoader.
    void uicAndUiLoaderDrawTheSame()
    {
        QWidget compiled;
        Ui::DownloadForm ui;
        ui.setupUi(&compiled);
        QString error;
        const std::unique_ptr<QWidget> loaded = loadForm(QStringLiteral(QELVO_TEST_FORM), &error);
        QVERIFY2(loaded, qPrintable(error));
        QCOMPARE(ui.downloadProgress->Max(), 60);
        QCOMPARE(ui.downloadProgress->TextEffect(), 4);
        const QImage fromUic = compiled.grab().toImage();
        QCOMPARE(fromUic, loaded->grab().toImage());
        // And not by accident: the bar is in the picture.
        QCOMPARE(fromUic.pixel(10, 10), qRgb(0x3E, 0xCC, 0x4A));
    }

    // A form of the typed properties (enumerations, an alignment set, a colour, a format)
    // compiles with uic and loads through QUiLoader to the same bar and the same pixels.
    void typedFormCompilesAndLoads()
    {
        QWidget compiled;
        Ui::TypedForm ui;
        ui.setupUi(&compiled);
        QString error;
        const std::unique_ptr<QWidget> loaded = loadForm(QStringLiteral(QELVO_TYPED_FORM), &error);
        QVERIFY2(loaded, qPrintable(error));
        auto *bar = loaded->findChild<qelvo::ProgressBar *>(u"copyProgress"_s);
        QVERIFY(bar);
        for (qelvo::ProgressBar *b : {bar, ui.copyProgress}) {
            QCOMPARE(b->maximum(), 60);
            QCOMPARE(b->value(), 45);
            QCOMPARE(b->theme(), qelvo::ProgressBar::Theme::Azure);
            QCOMPARE(b->alignment(), Qt::AlignRight | Qt::AlignVCenter);
            QCOMPARE(b->textColor(), QColor(20, 40, 120));
            QCOMPARE(b->displayedText(), u"45 of 60"_s);
        }
        QCOMPARE(compiled.grab().toImage(), loaded->grab().toImage());
    }

    // The bar's edit command opens the property form and returns at once, leaving Designer's
    // event loop running; asked again it brings the same form forward, and the form goes when
    // the bar does.
    void editCommandOpensFormWithoutWaiting()
    {
        QPluginLoader loader(QStringLiteral(QELVO_DESIGNER_PLUGIN));
        QVERIFY2(loader.load(), qPrintable(loader.errorString()));
        QDesignerCustomWidgetInterface *plugin = offered(loader, u"qelvo::ProgressBar"_s);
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
