#include "progressbar/progressbar.h"

#include "platform/control/container.h"
#include "platform/control/jsonpropertybag.h"
#include "progressbar/propertytable.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QMetaProperty>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <limits>

using namespace Qt::StringLiterals;
using platform::Container;
using platform::JsonPropertyBag;
using progressbar::ProgressBar;

namespace {

// A bag whose writes start failing at one key, as a store that runs out of space would.
class FailingBag final : public platform::PropertyBag
{
public:
    explicit FailingBag(QString failAt)
        : m_failAt(std::move(failAt))
    {
    }
    platform::PropertyValue read(const QString &, const platform::PropertyValue &d) const override
    {
        return d;
    }
    void write(const QString &key, const platform::PropertyValue &,
               const platform::PropertyValue &) override
    {
        if (key == m_failAt)
            throw platform::PropertyBagError("store full");
        written << key;
    }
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
        m_container->setAmbientFont(platform::StdFont(u"WenQuanYi Micro Hei"_s, 9));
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
    // that moved it; each notice is followed by its own redraw.
    void noticeOrderAndRedraws_data()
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
    void noticeOrderAndRedraws()
    {
        QFETCH(QString, property);
        QFETCH(int, newValue);
        QFETCH(QStringList, notices);
        m_container->initNew(*m_bar);
        QSignalSpy spy(m_container.get(), &Container::propertyChanged);
        const auto before = m_bar->redrawCount();
        QVERIFY(m_bar->setProperty(property.toLatin1().constData(), newValue));
        QCOMPARE(names(spy), notices);
        QCOMPARE(m_bar->redrawCount() - before, std::uint64_t(notices.size()));
        QCOMPARE(spy.at(0).at(0).value<platform::UserControl *>(), m_bar.get());
    }

    // A new instance: fourteen setters, each notifying and redrawing, in the documented order.
    void initProperties()
    {
        QSignalSpy spy(m_container.get(), &Container::propertyChanged);
        m_container->initNew(*m_bar);
        QCOMPARE(m_bar->redrawCount(), std::uint64_t(14));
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
        QVERIFY(m_bar->TextFont());
        QCOMPARE(*m_bar->TextFont(), platform::StdFont(u"WenQuanYi Micro Hei"_s, 9));
    }

    // A restore applies all sixteen keys through the setters; a saved Min above 0 first moves
    // Value (still 0) up, one more redraw.
    void readPropertiesRedrawCount_data()
    {
        QTest::addColumn<int>("min");
        QTest::addColumn<std::uint64_t>("redraws");
        QTest::newRow("Min 0") << 0 << std::uint64_t(16);
        QTest::newRow("Min 20") << 20 << std::uint64_t(17);
    }
    void readPropertiesRedrawCount()
    {
        QFETCH(int, min);
        JsonPropertyBag bag(QJsonObject{{u"Min"_s, min}, {u"Value"_s, 40}});
        m_container->restore(*m_bar, bag);
        QTEST(m_bar->redrawCount(), "redraws");
        QCOMPARE(m_bar->Min(), min);
        QCOMPARE(m_bar->Value(), 40);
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
        QVERIFY(m_bar->TextFont());
        QCOMPARE(*m_bar->TextFont(), *m_container->ambientFont());
        QCOMPARE(m_bar->TextForeColor(), 0);
        QCOMPARE(m_bar->PBSCustomeColor1(), 0);
        QCOMPARE(m_bar->PBSCustomeColor2(), 0);
        QCOMPARE(m_bar->ThemeColors()[16], 0x3EA8CC); // filled by the redraw: theme 1 border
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
        auto font = std::make_shared<platform::StdFont>(u"DejaVu Sans"_s, 11.5);
        font->setBold(true);
        font->setItalic(true);
        m_bar->setTextFont(font);
        m_bar->setPBSCustomeColor1(0x0000FF);
        m_bar->setPBSCustomeColor2(0x00C864);

        QTemporaryDir dir;
        const QString path = dir.filePath(u"bar.json"_s);
        JsonPropertyBag saved;
        m_container->save(*m_bar, saved);
        saved.saveFile(path);

        ProgressBar restored;
        restored.setObjectName(u"Other"_s);
        JsonPropertyBag loaded = JsonPropertyBag::loadFile(path);
        m_container->restore(restored, loaded);
        for (const char *name :
             {"Value", "Max", "Min", "RoundedValue", "Enabled", "Theme", "TextStyle",
              "Orientations", "TextAlignment", "Text", "TextEffectColor", "TextEffect",
              "TextForeColor", "PBSCustomeColor1", "PBSCustomeColor2"})
            QCOMPARE(restored.property(name), m_bar->property(name));
        QCOMPARE(*restored.TextFont(), *font);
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

    // A key that cannot be read or converted is skipped; the rest are applied.
    void failingKeysSkipped_data()
    {
        QTest::addColumn<QJsonObject>("stored");
        QTest::addColumn<QString>("property");
        QTest::addColumn<QVariant>("expected");
        QTest::newRow("Max as text: range stays 0")
            << QJsonObject{{u"Max"_s, u"abc"_s}} << u"Max"_s << QVariant(0);
        QTest::newRow("Max as text: Value stays 0")
            << QJsonObject{{u"Max"_s, u"abc"_s}} << u"Value"_s << QVariant(0);
        QTest::newRow("Theme outside int32")
            << QJsonObject{{u"Theme"_s, 1e12}} << u"Theme"_s << QVariant(0);
        QTest::newRow("Enabled as text")
            << QJsonObject{{u"Enabled"_s, u"yes"_s}} << u"Enabled"_s << QVariant(false);
        QTest::newRow("Text as array")
            << QJsonObject{{u"Text"_s, QJsonArray{1, 2}}} << u"Text"_s << QVariant(QString());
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

    void fontNotReadableStaysNone()
    {
        JsonPropertyBag bag(QJsonObject{{u"TextFont"_s, 12}});
        m_container->restore(*m_bar, bag);
        QVERIFY(!m_bar->TextFont());
        QCOMPARE(m_bar->redrawCount(), std::uint64_t(15));
    }

    // The first failing write ends the save and reaches the container.
    void writeFailureEndsSave()
    {
        m_container->initNew(*m_bar);
        FailingBag bag(u"TextFont"_s);
        QVERIFY_THROWS_EXCEPTION(platform::PropertyBagError, m_container->save(*m_bar, bag));
        QCOMPARE(bag.written,
                 (QStringList{u"Orientations"_s, u"Max"_s, u"Min"_s, u"Value"_s, u"RoundedValue"_s,
                              u"Enabled"_s, u"Theme"_s, u"TextStyle"_s}));
    }

    // The font is one shared object: a change through TextFont shows in the surface's text at
    // once, without a notice or a redraw.
    void fontIsShared()
    {
        m_container->initNew(*m_bar);
        QSignalSpy spy(m_container.get(), &Container::propertyChanged);
        const auto redraws = m_bar->redrawCount();
        QCOMPARE(m_bar->TextFont().get(), m_bar->Font().get());
        const double before = m_bar->TextWidth(u"Zavo ProgressBar"_s);
        m_bar->TextFont()->setSize(18);
        QVERIFY(m_bar->TextWidth(u"Zavo ProgressBar"_s) > before * 1.5);
        QCOMPARE(spy.count(), 0);
        QCOMPARE(m_bar->redrawCount(), redraws);
    }

    void resizeRedraws()
    {
        QWidget window;
        m_bar->setParent(&window);
        m_container->initNew(*m_bar);
        window.show();
        const auto redraws = m_bar->redrawCount();
        m_bar->resize(120, 30);
        QCOMPARE(m_bar->redrawCount(), redraws + 1);
        QCOMPARE(m_bar->surface().size(), QSize(120, 30));
        m_bar->setParent(nullptr);
    }

    // Each property's NOTIFY signal comes once, with the stored value, after the container's
    // notice and the redraw, and only when the value really changed: setting the same value
    // again still notifies the container and redraws, but emits nothing.
    void notifyOnRealChange_data()
    {
        QTest::addColumn<QString>("property");
        QTest::addColumn<QVariant>("newValue");
        for (const progressbar::PropertyInfo &info : progressbar::propertyTable()) {
            QVariant value;
            switch (info.kind) {
            case progressbar::PropertyKind::Number: {
                // Each inside the range a new bar has (Min 0, Value 50, Max 100), so that none
                // moves another.
                const QHash<QString, int> numbers = {
                    {u"Value"_s, 70}, {u"Max"_s, 200}, {u"Min"_s, 20}, {u"RoundedValue"_s, 9}};
                value = numbers.value(QString::fromLatin1(info.name));
                break;
            }
            case progressbar::PropertyKind::Colour:
                value = 0x00123456;
                break;
            case progressbar::PropertyKind::Choice:
                value = info.choices.back().value + 1; // outside the names: stored as given
                break;
            case progressbar::PropertyKind::Text:
                value = u"other text"_s;
                break;
            case progressbar::PropertyKind::Font:
                value = QFont(u"DejaVu Serif"_s, 17);
                break;
            case progressbar::PropertyKind::Switch:
                value = false;
                break;
            }
            QTest::newRow(info.name) << QString::fromLatin1(info.name) << value;
        }
    }
    void notifyOnRealChange()
    {
        QFETCH(QString, property);
        QFETCH(QVariant, newValue);
        m_container->initNew(*m_bar);
        const QByteArray name = property.toLatin1();
        const QMetaProperty meta =
            m_bar->metaObject()->property(m_bar->metaObject()->indexOfProperty(name.constData()));
        QVERIFY(meta.hasNotifySignal());
        QSignalSpy notify(m_bar.get(), meta.notifySignal());
        QList<qsizetype> notifiedAtNotice;
        connect(m_container.get(), &Container::propertyChanged, this,
                [&](platform::UserControl *, const QString &changed) {
                    if (changed == property)
                        notifiedAtNotice << notify.count();
                });
        const auto redraws = m_bar->redrawCount();
        QVERIFY(m_bar->setProperty(name.constData(), newValue));
        QCOMPARE(notifiedAtNotice, QList<qsizetype>{0});
        QCOMPARE(notify.count(), 1);
        QCOMPARE(notify.at(0).at(0), m_bar->property(name.constData()));
        QCOMPARE(m_bar->property(name.constData()), newValue);
        QCOMPARE(m_bar->redrawCount(), redraws + 1);

        QVERIFY(m_bar->setProperty(name.constData(), newValue));
        QCOMPARE(notifiedAtNotice, (QList<qsizetype>{0, 1}));
        QCOMPARE(notify.count(), 1);
        QCOMPARE(m_bar->redrawCount(), redraws + 2);
    }

    // Clamping decides what changed: a Value clamped to the Max it already has emits nothing;
    // a Max that moves Value emits valueChanged, then maxChanged, each after its own notice.
    void notifyFollowsClamping()
    {
        m_container->initNew(*m_bar);
        QStringList log;
        connect(m_container.get(), &Container::propertyChanged, this,
                [&](platform::UserControl *, const QString &name) { log << u"notice "_s + name; });
        connect(m_bar.get(), &ProgressBar::valueChanged, this,
                [&](int v) { log << u"valueChanged %1"_s.arg(v); });
        connect(m_bar.get(), &ProgressBar::maxChanged, this,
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

    // One entry per Q_PROPERTY of the bar, its kind matching the property's type, and the help
    // text property browsers show.
    void propertyTableMatchesTheClass()
    {
        const QMetaObject &meta = ProgressBar::staticMetaObject;
        QStringList declared;
        for (int i = meta.propertyOffset(); i < meta.propertyCount(); ++i)
            declared << QString::fromLatin1(meta.property(i).name());
        QStringList described;
        for (const progressbar::PropertyInfo &info : progressbar::propertyTable()) {
            described << QString::fromLatin1(info.name);
            const QMetaProperty property = meta.property(meta.indexOfProperty(info.name));
            using K = progressbar::PropertyKind;
            const QMetaType expected = info.kind == K::Switch ? QMetaType::fromType<bool>()
                                       : info.kind == K::Text ? QMetaType::fromType<QString>()
                                       : info.kind == K::Font ? QMetaType::fromType<QFont>()
                                                              : QMetaType::fromType<int>();
            QCOMPARE(property.metaType(), expected);
            QCOMPARE(info.choices.empty(), info.kind != K::Choice);
        }
        QCOMPARE(described.size(), 16);
        declared.sort();
        described.sort();
        QCOMPARE(described, declared);
        const progressbar::PropertyInfo *theme = progressbar::findProperty(u"Theme");
        QVERIFY(theme);
        QCOMPARE(progressbar::choiceName(*theme, 9), u"classic green"_s);
        QCOMPARE(progressbar::choiceName(*theme, 10), u"custom"_s);
        QCOMPARE(progressbar::choiceName(*theme, 11), QString());
        QCOMPARE(progressbar::findProperty(u"TextForeColor")->kind,
                 progressbar::PropertyKind::Colour);
        QVERIFY(!progressbar::findProperty(u"value"));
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
