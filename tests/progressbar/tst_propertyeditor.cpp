#include "progressbar/editor/propertyeditor.h"

#include "platform/control/container.h"
#include "progressbar/progressbar.h"
#include "progressbar/propertytable.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

using namespace Qt::StringLiterals;
using progressbar::ProgressBar;
using progressbar::PropertyEditor;

class TestPropertyEditor final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        m_bar = std::make_unique<ProgressBar>();
        m_container.initNew(*m_bar);
    }
    void cleanup() { m_bar.reset(); }

    // Each kind of property gets its own editor, and every editor carries its help text.
    void editorsFollowTheTable()
    {
        PropertyEditor editor(*m_bar);
        for (const progressbar::PropertyInfo &info : progressbar::propertyTable()) {
            QWidget *row = editor.findChild<QWidget *>(QString::fromLatin1(info.name));
            QVERIFY2(row, info.name);
            QCOMPARE(row->toolTip(), QString::fromUtf16(info.help));
            using K = progressbar::PropertyKind;
            switch (info.kind) {
            case K::Number:
                QVERIFY(qobject_cast<QSpinBox *>(row));
                QCOMPARE(qobject_cast<QSpinBox *>(row)->minimum(), info.minimum);
                break;
            case K::Choice:
                QVERIFY(qobject_cast<QComboBox *>(row));
                break;
            case K::Colour:
            case K::Font:
                QVERIFY(qobject_cast<QPushButton *>(row));
                break;
            case K::Text:
                QVERIFY(qobject_cast<QLineEdit *>(row));
                break;
            case K::Switch:
                QVERIFY(qobject_cast<QCheckBox *>(row));
                break;
            }
        }
        auto *theme = editor.findChild<QComboBox *>(u"Theme"_s);
        QCOMPARE(theme->count(), 10);
        QCOMPARE(theme->currentText(), u"1 gold"_s);
        QCOMPARE(theme->itemText(9), u"10 custom"_s);
        QCOMPARE(editor.findChild<QPushButton *>(u"TextEffectColor"_s)->text(), u"#ffffff"_s);
    }

    // Choosing a named value sets the bar; a value set from code shows at once, one outside
    // the names as an item of its own that goes away when a named value returns.
    void choicesEditAndFollowTheBar()
    {
        PropertyEditor editor(*m_bar);
        auto *effect = editor.findChild<QComboBox *>(u"TextEffect"_s);
        QTest::keyClick(effect, Qt::Key_Up); // from 5 shadow to 4 outline
        QCOMPARE(m_bar->TextEffect(), 4);

        m_bar->setTextEffect(9);
        QCOMPARE(effect->count(), 6);
        QCOMPARE(effect->currentText(), u"9"_s);
        m_bar->setTextEffect(2);
        QCOMPARE(effect->count(), 5);
        QCOMPARE(effect->currentText(), u"2 raised"_s);
    }

    // A number outside the range the setter allows shows what the bar made of it.
    void numbersShowTheClampedValue()
    {
        PropertyEditor editor(*m_bar);
        auto *value = editor.findChild<QSpinBox *>(u"Value"_s);
        value->setValue(250);
        QCOMPARE(m_bar->Value(), 100);
        QCOMPARE(value->value(), 100);
    }

    // Edits go to the given function instead of the bar when one is given.
    void editsGoThroughApply()
    {
        QStringList applied;
        PropertyEditor editor(*m_bar, [&](const QString &name, const QVariant &value) {
            applied << name + u'=' + value.toString();
        });
        auto *enabled = editor.findChild<QCheckBox *>(u"Enabled"_s);
        enabled->click();
        QCOMPARE(applied, QStringList{u"Enabled=false"_s});
        QVERIFY(m_bar->Enabled());
        QVERIFY(enabled->isChecked()); // shows the bar's value, which did not change
    }

private:
    platform::Container m_container;
    std::unique_ptr<ProgressBar> m_bar;
};

QTEST_MAIN(TestPropertyEditor)
#include "tst_propertyeditor.moc"
