// The saved state's names and rules, through the compatibility class and the container.
#include "progressbar/progressbar.h"

#include "qelvo/progressbar/control/container.h"
#include "qelvo/progressbar/control/jsonpropertybag.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QMetaProperty>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <limits>

using namespace Qt::StringLiterals;
using qelvo::progressbar::control::Container;
using qelvo::progressbar::control::JsonPropertyBag;
namespace control = qelvo::progressbar::control;
using progressbar::ProgressBar;

namespace {

// A bag whose writes start failing at one key, as a store that runs out of space would.
class FailingBag final : public control::PropertyBag
{
public:
    explicit FailingBag(QString failAt)
        : m_failAt(std::move(failAt))
    {
    }
    std::optional<control::PropertyValue> read(const QString &,
                                               const control::PropertyValue &d) const override
    {
        return d;
    }
    bool write(const QString &key, const control::PropertyValue &,
               const control::PropertyValue &) override
    {
        if (key == m_failAt)
            return false;
        written << key;
        return true;
    }
    QString errorString() const override { return u"store full"_s; }
    QStringList written;

private:
    QString m_failAt;
};

QStringList names(const QSignalSpy &spy)
{
    QStringList result;
    for (const auto &args : spy)
        result << args.at(1).toString();
    return result;
}

} // namespace

class TestProgressBarProperties final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        m_container = std::make_unique<Container>();
        m_container->setAmbientFont(control::StdFont(u"WenQuanYi Micro Hei"_s, 9));
        m_bar = std::make_unique<ProgressBar>();
        m_bar->setObjectName(u"ProgressBar1"_s);
    }
    void cleanup()
    {
        m_bar.reset();
        m_container.reset();
    }

    // Setters clamp into 1 <= Max, 0 <= Min < Max, Min <= Value <= Max; they never reject.
    void rangeClamping_data()
    {
        QTest::addColumn<QString>("property");
        QTest::addColumn<int>("newValue");
        QTest::addColumn<QList<int>>("expected"); // Min, Value, Max afterwards
        // Start: Min 10, Value 50, Max 100.
        QTest::newRow("Max 5 <= Min gives Min + 1, Value follows")
            << u"Max"_s << 5 << QList<int>{10, 11, 11};
        QTest::newRow("Max 0 gives Min + 1") << u"Max"_s << 0 << QList<int>{10, 11, 11};
        QTest::newRow("Max below Value moves Value") << u"Max"_s << 40 << QList<int>{10, 40, 40};
        QTest::newRow("Max int32 max") << u"Max"_s << std::numeric_limits<int>::max()
                                       << QList<int>{10, 50, std::numeric_limits<int>::max()};
        QTest::newRow("Min 150 gives Max - 1, Value follows")
            << u"Min"_s << 150 << QList<int>{99, 99, 100};
        QTest::newRow("Min -5 gives 0") << u"Min"_s << -5 << QList<int>{0, 50, 100};
        QTest::newRow("Min int32 min gives 0")
            << u"Min"_s << std::numeric_limits<int>::min() << QList<int>{0, 50, 100};
        QTest::newRow("Value above Max") << u"Value"_s << 500 << QList<int>{10, 100, 100};
        QTest::newRow("Value below Min") << u"Value"_s << -7 << QList<int>{10, 10, 100};
    }
    void rangeClamping()
    {
        QFETCH(QString, property);
        QFETCH(int, newValue);
        QFETCH(QList<int>, expected);
        m_container->initNew(*m_bar);
        m_bar->setMin(10);
        QVERIFY(m_bar->setProperty(property.toLatin1().constData(), newValue));
        QCOMPARE((QList<int>{m_bar->Min(), m_bar->Value(), m_bar->Max()}), expected);
    }

    void maxZeroOrNegativeWithMinZeroBecomesOne()
    {
        m_container->initNew(*m_bar);
        m_bar->setMax(-3);
        QCOMPARE(m_bar->Max(), 1);
        m_bar->setMax(0);
        QCOMPARE(m_bar->Max(), 1);
    }

    // The container hears the exact property name, and a moved Value before the range bound
    // that moved it.
    void noticeOrder_data()
    {
        QTest::addColumn<QString>("property");
        QTest::addColumn<int>("newValue");
        QTest::addColumn<QStringList>("notices");
        QTest::newRow("Max below Value") << u"Max"_s << 30 << QStringList{u"Value"_s, u"Max"_s};
        QTest::newRow("Min above Value") << u"Min"_s << 70 << QStringList{u"Value"_s, u"Min"_s};
        QTest::newRow("Max above Value") << u"Max"_s << 300 << QStringList{u"Max"_s};
        QTest::newRow("Value unchanged still notifies")
            << u"Value"_s << 50 << QStringList{u"Value"_s};
        QTest::newRow("Theme") << u"Theme"_s << 11 << QStringList{u"Theme"_s};
        QTest::newRow("custom colour 2")
            << u"PBSCustomeColor2"_s << 5 << QStringList{u"PBSCustomeColor2"_s};
    }
    void noticeOrder()
    {
        QFETCH(QString, property);
        QFETCH(int, newValue);
        QFETCH(QStringList, notices);
        m_container->initNew(*m_bar);
        QSignalSpy spy(m_container.get(), &Container::propertyChanged);
        QVERIFY(m_bar->setProperty(property.toLatin1().constData(), newValue));
        QCOMPARE(names(spy), notices);
        QCOMPARE(spy.at(0).at(0).value<control::UserControl *>(), m_bar.get());
    }

    // A new instance: fourteen setters, each notifying, in the documented order.
    void initProperties()
    {
        QSignalSpy spy(m_container.get(), &Container::propertyChanged);
        m_container->initNew(*m_bar);
        QCOMPARE(names(spy), (QStringList{u"Max"_s, u"Min"_s, u"Value"_s, u"RoundedValue"_s,
                                          u"Enabled"_s, u"Theme"_s, u"TextForeColor"_s, u"Text"_s,
                                          u"TextAlignment"_s, u"TextEffect"_s, u"TextEffectColor"_s,
                                          u"TextStyle"_s, u"Orientations"_s, u"TextFont"_s}));
        QCOMPARE(m_bar->Value(), 50);
        QCOMPARE(m_bar->Text(), u"Zavo ProgressBar"_s);
        QCOMPARE(m_bar->TextEffectColor(), 0x00FFFFFF);
        QCOMPARE(m_bar->TextStyle(), 3);
        QCOMPARE(m_bar->TextEffect(), 5);
        QCOMPARE(m_bar->PBSCustomeColor1(), 0);
        QCOMPARE(*control::StdFont::fromQFont(m_bar->TextFont()),
                 control::StdFont(u"WenQuanYi Micro Hei"_s, 9));
    }

    // A restore applies all sixteen keys through the setters, each told by name; a saved Min
    // above the Value the bar has moves Value up first, one more notice.
    void readPropertiesNoticeCount_data()
    {
        QTest::addColumn<int>("min");
        QTest::addColumn<qsizetype>("notices");
        QTest::newRow("Min 0") << 0 << qsizetype(16);
        QTest::newRow("Min 60") << 60 << qsizetype(17);
    }
    void readPropertiesNoticeCount()
    {
        QFETCH(int, min);
        JsonPropertyBag bag(QJsonObject{{u"Min"_s, min}, {u"Value"_s, 70}});
        QSignalSpy spy(m_container.get(), &Container::propertyChanged);
        m_container->restore(*m_bar, bag);
        QTEST(spy.count(), "notices");
        QCOMPARE(m_bar->Min(), min);
        QCOMPARE(m_bar->Value(), 70);
    }

    void emptyBagRestore()
    {
        JsonPropertyBag bag;
        m_container->restore(*m_bar, bag);
        QCOMPARE(m_bar->Max(), 100);
        QCOMPARE(m_bar->Min(), 0);
        QCOMPARE(m_bar->Value(), 50);
        QCOMPARE(m_bar->RoundedValue(), 5);
        QCOMPARE(m_bar->Enabled(), true);
        QCOMPARE(m_bar->Theme(), 1);
        QCOMPARE(m_bar->TextStyle(), 1);
        QCOMPARE(m_bar->Orientations(), 1);
        QCOMPARE(m_bar->Text(), u"ProgressBar1"_s); // the ambient display name
        QCOMPARE(m_bar->TextEffectColor(), 0x00C8C8C8);
        QCOMPARE(m_bar->TextEffect(), 1);
        QCOMPARE(m_bar->TextAlignment(), 5);
        QCOMPARE(*control::StdFont::fromQFont(m_bar->TextFont()), *m_container->ambientFont());
        QCOMPARE(m_bar->TextForeColor(), 0);
        QCOMPARE(m_bar->PBSCustomeColor1(), 0);
        QCOMPARE(m_bar->PBSCustomeColor2(), 0);
    }

    // Every property survives a save and restore through a JSON file, including selector
    // values outside their tables and a range saved with Min above 0.
    void roundTripThroughFile()
    {
        m_container->initNew(*m_bar);
        m_bar->setMax(250);
        m_bar->setMin(20);
        m_bar->setValue(77);
        m_bar->setRoundedValue(0);
        m_bar->setBarEnabled(false);
        m_bar->setTheme(11);
        m_bar->setTextStyle(4);
        m_bar->setOrientations(2);
        m_bar->setTextAlignment(10);
        m_bar->setText(u"进度 ✓"_s);
        m_bar->setTextEffectColor(0x123456);
        m_bar->setTextEffect(6);
        m_bar->setTextForeColor(0x00FF0000);
        control::StdFont font(u"DejaVu Sans"_s, 11.5);
        font.setBold(true);
        font.setItalic(true);
        m_bar->setTextFont(font.toQFont());
        m_bar->setPBSCustomeColor1(0x0000FF);
        m_bar->setPBSCustomeColor2(0x00C864);

        QTemporaryDir dir;
        const QString path = dir.filePath(u"bar.json"_s);
        JsonPropertyBag saved;
        QVERIFY(m_container->save(*m_bar, saved));
        QVERIFY(saved.saveFile(path));

        ProgressBar restored;
        restored.setObjectName(u"Other"_s);
        JsonPropertyBag loaded = JsonPropertyBag::loadFile(path).value();
        m_container->restore(restored, loaded);
        for (const char *name :
             {"Value", "Max", "Min", "RoundedValue", "Enabled", "Theme", "TextStyle",
              "Orientations", "TextAlignment", "Text", "TextEffectColor", "TextEffect",
              "TextForeColor", "PBSCustomeColor1", "PBSCustomeColor2"})
            QCOMPARE(restored.property(name), m_bar->property(name));
        QCOMPARE(*control::StdFont::fromQFont(restored.TextFont()), font);
    }

    // A new control stores only the four keys whose initial values differ from their
    // defaults; the ambient font equals its default and is left out.
    void newControlSavesFourKeys()
    {
        m_container->initNew(*m_bar);
        JsonPropertyBag bag;
        m_container->save(*m_bar, bag);
        QStringList keys = bag.object().keys();
        keys.sort();
        QCOMPARE(keys,
                 (QStringList{u"Text"_s, u"TextEffect"_s, u"TextEffectColor"_s, u"TextStyle"_s}));
    }

    void emptyTextRestoresAsDisplayName()
    {
        m_container->initNew(*m_bar);
        m_bar->setText(QString());
        JsonPropertyBag bag;
        m_container->save(*m_bar, bag);
        QVERIFY(!bag.object().contains(u"Text"_s));
        ProgressBar restored;
        restored.setObjectName(u"ProgressBar7"_s);
        m_container->restore(restored, bag);
        QCOMPARE(restored.Text(), u"ProgressBar7"_s);
    }

    void restoreAppliesMaxBeforeMin()
    {
        JsonPropertyBag bag(QJsonObject{{u"Max"_s, 100}, {u"Min"_s, 150}});
        m_container->restore(*m_bar, bag);
        QCOMPARE(m_bar->Max(), 100);
        QCOMPARE(m_bar->Min(), 99);
    }

    // A key that cannot be read or converted is skipped, the property keeping what the bar had
    // (a new bar's values); the rest are applied.
    void failingKeysSkipped_data()
    {
        QTest::addColumn<QJsonObject>("stored");
        QTest::addColumn<QString>("property");
        QTest::addColumn<QVariant>("expected");
        QTest::newRow("Max as text: range stays")
            << QJsonObject{{u"Max"_s, u"abc"_s}, {u"Value"_s, 200}} << u"Max"_s << QVariant(100);
        QTest::newRow("Max as text: Value clamped to it")
            << QJsonObject{{u"Max"_s, u"abc"_s}, {u"Value"_s, 200}} << u"Value"_s << QVariant(100);
        QTest::newRow("Theme outside int32")
            << QJsonObject{{u"Theme"_s, 1e12}} << u"Theme"_s << QVariant(1);
        QTest::newRow("Enabled as text")
            << QJsonObject{{u"Enabled"_s, u"yes"_s}} << u"Enabled"_s << QVariant(true);
        QTest::newRow("Text as array") << QJsonObject{{u"Text"_s, QJsonArray{1, 2}}} << u"Text"_s
                                       << QVariant(u"Zavo ProgressBar"_s);
        QTest::newRow("font without Name")
            << QJsonObject{{u"TextFont"_s, QJsonObject{{u"Size"_s, 9}}}} << u"Theme"_s
            << QVariant(1);
        QTest::newRow("a later key still applied")
            << QJsonObject{{u"Theme"_s, u"x"_s}} << u"PBSCustomeColor1"_s << QVariant(0);
        QTest::newRow("2.5 rounds to even")
            << QJsonObject{{u"RoundedValue"_s, 2.5}} << u"RoundedValue"_s << QVariant(2);
    }
    void failingKeysSkipped()
    {
        QFETCH(QJsonObject, stored);
        QFETCH(QString, property);
        QFETCH(QVariant, expected);
        JsonPropertyBag bag(stored);
        m_container->restore(*m_bar, bag);
        QCOMPARE(m_bar->property(property.toLatin1().constData()), expected);
        QCOMPARE(m_bar->TextStyle(), 1); // an unrelated key was still applied
    }

    // A font that cannot be read leaves the widget's font, and its key untold.
    void fontNotReadableKeepsTheWidgetsFont()
    {
        JsonPropertyBag bag(QJsonObject{{u"TextFont"_s, 12}});
        QSignalSpy spy(m_container.get(), &Container::propertyChanged);
        m_container->restore(*m_bar, bag);
        QVERIFY(!m_bar->testAttribute(Qt::WA_SetFont));
        QCOMPARE(spy.count(), 15);
        QVERIFY(!names(spy).contains(u"TextFont"_s));
    }

    // The first failing write ends the save, which reports the bag's reason.
    void writeFailureEndsSave()
    {
        m_container->initNew(*m_bar);
        FailingBag bag(u"TextFont"_s);
        QString error;
        QVERIFY(!m_container->save(*m_bar, bag, &error));
        QCOMPARE(error, u"store full"_s);
        QCOMPARE(bag.written,
                 (QStringList{u"Orientations"_s, u"Max"_s, u"Min"_s, u"Value"_s, u"RoundedValue"_s,
                              u"Enabled"_s, u"Theme"_s, u"TextStyle"_s}));
    }

    // The font is the widget's, a value: changing a copy changes nothing, and two bars never
    // share one.
    void fontIsAValue()
    {
        m_container->initNew(*m_bar);
        ProgressBar other;
        m_container->initNew(other);
        QFont changed = m_bar->TextFont();
        changed.setPointSize(18);
        QCOMPARE(m_bar->TextFont().pointSizeF(), 9.0);
        m_bar->setTextFont(changed);
        QCOMPARE(m_bar->font().pointSizeF(), 18.0);
        QCOMPARE(other.TextFont().pointSizeF(), 9.0);
    }

    // Each saved-state name maps onto a typed property whose signal comes once, with the
    // typed value, after the container's notice, and only when the value really changed:
    // setting the same value again still notifies the container, but emits nothing.
    void notifyOnRealChange_data()
    {
        QTest::addColumn<QString>("property");
        QTest::addColumn<QVariant>("newValue");
        QTest::addColumn<QString>("typed");
        const auto row = [](const char *name, const QVariant &value, const char *typed) {
            QTest::newRow(name) << QString::fromLatin1(name) << value << QString::fromLatin1(typed);
        };
        // Each inside the range a new bar has (Min 0, Value 50, Max 100), so none moves another.
        row("Value", 70, "value");
        row("Max", 200, "maximum");
        row("Min", 20, "minimum");
        row("RoundedValue", 9, "cornerSize");
        row("Theme", 3, "theme");
        row("TextStyle", 1, "textStyle");
        row("Orientations", 2, "orientation");
        row("TextAlignment", 1, "alignment");
        row("Text", u"other text"_s, "text");
        row("TextEffectColor", 0x00123456, "effectColor");
        row("TextEffect", 2, "textEffect");
        row("TextForeColor", 0x00123456, "textColor");
        row("PBSCustomeColor1", 0x00123456, "customFillColor");
        row("PBSCustomeColor2", 0x00123456, "customBackgroundColor");
    }
    void notifyOnRealChange()
    {
        QFETCH(QString, property);
        QFETCH(QVariant, newValue);
        QFETCH(QString, typed);
        m_container->initNew(*m_bar);
        const QByteArray name = property.toLatin1();
        const QByteArray typedName = typed.toLatin1();
        const QMetaObject *meta = m_bar->metaObject();
        const QMetaProperty typedProperty =
            meta->property(meta->indexOfProperty(typedName.constData()));
        QVERIFY(typedProperty.hasNotifySignal());
        QSignalSpy notify(m_bar.get(), typedProperty.notifySignal());
        QList<qsizetype> notifiedAtNotice;
        connect(m_container.get(), &Container::propertyChanged, this,
                [&](control::UserControl *, const QString &changed) {
                    if (changed == property)
                        notifiedAtNotice << notify.count();
                });
        QVERIFY(m_bar->setProperty(name.constData(), newValue));
        QCOMPARE(notifiedAtNotice, QList<qsizetype>{0});
        QCOMPARE(notify.count(), 1);
        QCOMPARE(notify.at(0).at(0), m_bar->property(typedName.constData()));
        QCOMPARE(m_bar->property(name.constData()), newValue);

        QVERIFY(m_bar->setProperty(name.constData(), newValue));
        QCOMPARE(notifiedAtNotice, (QList<qsizetype>{0, 1}));
        QCOMPARE(notify.count(), 1);
    }

    // The typed names tell a container the saved state's name too, but only of a real change:
    // a value the bar already has is no change there.
    void typedChangesAreToldByName()
    {
        m_container->initNew(*m_bar);
        QSignalSpy spy(m_container.get(), &Container::propertyChanged);
        qelvo::ProgressBar &typed = *m_bar;
        typed.setValue(70);
        typed.setValue(70);
        typed.setTheme(qelvo::ProgressBar::Theme::Red);
        typed.setTextColor(QColor(1, 2, 3));
        typed.setTextColor(QColor(1, 2, 3));
        typed.setMaximum(60); // moves the value down first
        QCOMPARE(names(spy),
                 (QStringList{u"Value"_s, u"Theme"_s, u"TextForeColor"_s, u"Value"_s, u"Max"_s}));
        QCOMPARE(m_bar->TextForeColor(), 0x00030201);
        QCOMPARE(m_bar->Theme(), 7);
    }

    // Clamping decides what changed: a Value clamped to the Max it already has emits nothing;
    // a Max that moves Value emits valueChanged, then maxChanged, each after its own notice.
    void notifyFollowsClamping()
    {
        m_container->initNew(*m_bar);
        QStringList log;
        connect(m_container.get(), &Container::propertyChanged, this,
                [&](control::UserControl *, const QString &name) { log << u"notice "_s + name; });
        connect(m_bar.get(), &ProgressBar::valueChanged, this,
                [&](int v) { log << u"valueChanged %1"_s.arg(v); });
        connect(m_bar.get(), &ProgressBar::maximumChanged, this,
                [&](int v) { log << u"maxChanged %1"_s.arg(v); });
        m_bar->setMax(30);
        QCOMPARE(log, (QStringList{u"notice Value"_s, u"valueChanged 30"_s, u"notice Max"_s,
                                   u"maxChanged 30"_s}));
        log.clear();
        m_bar->setValue(500);
        QCOMPARE(log, QStringList{u"notice Value"_s});
        log.clear();
        m_bar->setMax(-4); // becomes Min + 1 = 1 and moves Value to 1
        QCOMPARE(log, (QStringList{u"notice Value"_s, u"valueChanged 1"_s, u"notice Max"_s,
                                   u"maxChanged 1"_s}));
    }

    // The sixteen saved-state names are the compatibility class's properties, with the types
    // forms write them in.
    void savedStateNamesAreProperties()
    {
        const QMetaObject &meta = ProgressBar::staticMetaObject;
        QStringList declared;
        for (int i = meta.propertyOffset(); i < meta.propertyCount(); ++i) {
            const QMetaProperty property = meta.property(i);
            const QString name = QString::fromLatin1(property.name());
            declared << name;
            const QMetaType expected = name == u"Enabled"    ? QMetaType::fromType<bool>()
                                       : name == u"Text"     ? QMetaType::fromType<QString>()
                                       : name == u"TextFont" ? QMetaType::fromType<QFont>()
                                                             : QMetaType::fromType<int>();
            QCOMPARE(property.metaType(), expected);
        }
        QCOMPARE(declared,
                 (QStringList{u"Max"_s, u"Min"_s, u"Value"_s, u"RoundedValue"_s, u"Enabled"_s,
                              u"Theme"_s, u"TextStyle"_s, u"Orientations"_s, u"TextAlignment"_s,
                              u"Text"_s, u"TextEffectColor"_s, u"TextEffect"_s, u"TextForeColor"_s,
                              u"TextFont"_s, u"PBSCustomeColor1"_s, u"PBSCustomeColor2"_s}));
    }

    void descriptions()
    {
        QCOMPARE(ProgressBar::propertyDescription("Value"), u"Progressbar Value."_s);
        QCOMPARE(ProgressBar::propertyDescription("PBSCustomeColor2"),
                 u"Progressbar Style Custome Color 2."_s);
        QCOMPARE(ProgressBar::propertyDescription("Orientations"), QString());
    }

private:
    std::unique_ptr<Container> m_container;
    std::unique_ptr<ProgressBar> m_bar;
};

QTEST_MAIN(TestProgressBarProperties)
#include "tst_progressbarproperties.moc"
