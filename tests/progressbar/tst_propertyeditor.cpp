#include "qelvo/progressbar/editor/propertyeditor.h"

#include "qelvo/progressbar/progressbar.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

using namespace Qt::StringLiterals;
using qelvo::ProgressBar;
using qelvo::PropertyEditor;

class TestPropertyEditor final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { m_bar = std::make_unique<ProgressBar>(); }
    void cleanup() { m_bar.reset(); }

    // Each type of property gets its own kind of editor, in the order of the interface.
    void editorsFollowTheTypes_data()
    {
        QTest::addColumn<QString>("property");
        QTest::addColumn<QString>("editorClass");
        QTest::newRow("maximum") << u"maximum"_s << u"QSpinBox"_s;
        QTest::newRow("theme") << u"theme"_s << u"QComboBox"_s;
        QTest::newRow("orientation") << u"orientation"_s << u"QComboBox"_s;
        QTest::newRow("alignment") << u"alignment"_s << u"QComboBox"_s;
        QTest::newRow("textColor") << u"textColor"_s << u"QPushButton"_s;
        QTest::newRow("text") << u"text"_s << u"QLineEdit"_s;
        QTest::newRow("enabled") << u"enabled"_s << u"QCheckBox"_s;
        QTest::newRow("font") << u"font"_s << u"QPushButton"_s;
    }
    void editorsFollowTheTypes()
    {
        QFETCH(QString, property);
        QFETCH(QString, editorClass);
        PropertyEditor editor(*m_bar);
        QWidget *row = editor.findChild<QWidget *>(property);
        QVERIFY(row);
        QCOMPARE(QString::fromLatin1(row->metaObject()->className()), editorClass);
    }

    // A new bar's values are shown by name: the gold theme, a centred text, white effects.
    void showsTheBar()
    {
        PropertyEditor editor(*m_bar);
        QCOMPARE(editor.findChild<QComboBox *>(u"theme"_s)->currentText(), u"Gold"_s);
        QCOMPARE(editor.findChild<QComboBox *>(u"alignment"_s)->currentText(), u"middle centre"_s);
        QCOMPARE(editor.findChild<QPushButton *>(u"effectColor"_s)->text(), u"#ffffff"_s);
        QCOMPARE(editor.findChild<QSpinBox *>(u"minimum"_s)->minimum(), 0);
        QCOMPARE(editor.findChild<QSpinBox *>(u"maximum"_s)->minimum(), 1);
        // The saved state's help texts as tool tips; orientation has none.
        QCOMPARE(editor.findChild<QWidget *>(u"value"_s)->toolTip(), u"Progressbar Value."_s);
        QCOMPARE(editor.findChild<QWidget *>(u"customBackgroundColor"_s)->toolTip(),
                 u"Progressbar Style Custome Color 2."_s);
        QCOMPARE(editor.findChild<QWidget *>(u"orientation"_s)->toolTip(), QString());
    }

    // Choosing a name sets the bar; a value set from code shows at once.
    void choicesEditAndFollowTheBar()
    {
        PropertyEditor editor(*m_bar);
        auto *effect = editor.findChild<QComboBox *>(u"textEffect"_s);
        QTest::keyClick(effect, Qt::Key_Up); // from Shadow to Outline
        QCOMPARE(m_bar->textEffect(), ProgressBar::TextEffect::Outline);
        m_bar->setTextEffect(ProgressBar::TextEffect::Raised);
        QCOMPARE(effect->currentText(), u"Raised"_s);
        auto *alignment = editor.findChild<QComboBox *>(u"alignment"_s);
        alignment->setCurrentIndex(0);
        Q_EMIT alignment->activated(0);
        QCOMPARE(m_bar->alignment(), Qt::AlignLeft | Qt::AlignTop);
    }

    // A number outside the range the setter allows shows what the bar made of it.
    void numbersShowTheClampedValue()
    {
        PropertyEditor editor(*m_bar);
        auto *value = editor.findChild<QSpinBox *>(u"value"_s);
        value->setValue(250);
        QCOMPARE(m_bar->value(), 100);
        QCOMPARE(value->value(), 100);
    }

    // Edits go to the given function instead of the bar when one is given.
    void editsGoThroughApply()
    {
        QStringList applied;
        PropertyEditor editor(*m_bar, [&](const QString &name, const QVariant &value) {
            applied << name + u'=' + value.toString();
        });
        auto *enabled = editor.findChild<QCheckBox *>(u"enabled"_s);
        enabled->click();
        QCOMPARE(applied, QStringList{u"enabled=false"_s});
        QVERIFY(m_bar->isEnabled());
        QVERIFY(enabled->isChecked()); // shows the bar's value, which did not change
    }

private:
    std::unique_ptr<ProgressBar> m_bar;
};

QTEST_MAIN(TestPropertyEditor)
#include "tst_propertyeditor.moc"
