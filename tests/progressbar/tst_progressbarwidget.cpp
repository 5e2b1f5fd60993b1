// What a Qt developer takes for granted of a progress bar, each probe run on QProgressBar as
// the control and on qelvo::ProgressBar: both rows of every table must pass.
#include "qelvo/progressbar/progressbar.h"

#include <QAccessible>
#include <QGuiApplication>
#include <QProgressBar>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <type_traits>

using namespace Qt::StringLiterals;
using qelvo::ProgressBar;

static_assert(!std::is_final_v<ProgressBar>, "others derive from it, as from QProgressBar");

namespace {

// One bar under test, whichever kind, behind the calls the probes make.
class Subject
{
public:
    explicit Subject(bool ours)
    {
        if (ours) {
            m_ours = new ProgressBar;
            m_ours->setTextStyle(ProgressBar::TextStyle::Format);
            m_widget.reset(m_ours);
        } else {
            m_qt = new QProgressBar;
            m_qt->setRange(0, 100);
            m_qt->setValue(50);
            m_widget.reset(m_qt);
        }
        m_widget->resize(200, 20);
    }

    QWidget *widget() const { return m_widget.get(); }
    void setValue(int value) { m_ours ? m_ours->setValue(value) : m_qt->setValue(value); }
    int value() const { return m_ours ? m_ours->value() : m_qt->value(); }
    void setFormat(const QString &format)
    {
        m_ours ? m_ours->setFormat(format) : m_qt->setFormat(format);
    }
    QString text() const { return m_ours ? m_ours->displayedText() : m_qt->text(); }
    void hideText()
    {
        if (m_ours)
            m_ours->setTextStyle(ProgressBar::TextStyle::NoText);
        else
            m_qt->setTextVisible(false);
    }
    // Colours from the palette: QProgressBar's always are; ours in its palette theme.
    void followPalette()
    {
        if (m_ours)
            m_ours->setTheme(ProgressBar::Theme::Palette);
    }
    void setVertical()
    {
        m_ours ? m_ours->setOrientation(Qt::Vertical) : m_qt->setOrientation(Qt::Vertical);
    }
    QMetaMethod valueSignal() const
    {
        return m_ours ? QMetaMethod::fromSignal(&ProgressBar::valueChanged)
                      : QMetaMethod::fromSignal(&QProgressBar::valueChanged);
    }

    QImage picture() const
    {
        QImage image(m_widget->size(), QImage::Format_RGB32);
        image.fill(Qt::white);
        m_widget->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        return image;
    }

private:
    std::unique_ptr<QWidget> m_widget;
    ProgressBar *m_ours = nullptr;
    QProgressBar *m_qt = nullptr;
};

void bothKinds()
{
    QTest::addColumn<bool>("ours");
    QTest::newRow("QProgressBar") << false;
    QTest::newRow("qelvo::ProgressBar") << true;
}

int lightness(QRgb pixel)
{
    return QColor(pixel).lightness();
}

} // namespace

class TestProgressBarWidget final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Made with `new` and nothing else, a bar keeps a value and draws its progress.
    void worksAfterNew_data() { bothKinds(); }
    void worksAfterNew()
    {
        QFETCH(bool, ours);
        Subject bar(ours);
        bar.setValue(40);
        QCOMPARE(bar.value(), 40);
        bar.hideText();
        bar.setValue(0);
        const QImage empty = bar.picture();
        bar.setValue(100);
        QVERIFY(bar.picture() != empty);
    }

    // A value equal to the current one changes nothing: no signal.
    void equalValueIsNoChange_data() { bothKinds(); }
    void equalValueIsNoChange()
    {
        QFETCH(bool, ours);
        Subject bar(ours);
        bar.setValue(30);
        QSignalSpy spy(bar.widget(), bar.valueSignal());
        bar.setValue(30);
        QCOMPARE(spy.count(), 0);
        bar.setValue(31);
        QCOMPARE(spy.count(), 1);
    }

    // In a plain vertical layout a horizontal bar keeps its hinted thickness; the hints are
    // valid in both orientations, and they follow the font.
    void sizesInALayout_data() { bothKinds(); }
    void sizesInALayout()
    {
        QFETCH(bool, ours);
        Subject bar(ours);
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        layout->addWidget(bar.widget());
        window.resize(300, 300);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(bar.widget()->height(), bar.widget()->sizeHint().height());
        QVERIFY(bar.widget()->minimumSizeHint().isValid());
        QCOMPARE(bar.widget()->sizePolicy().verticalPolicy(), QSizePolicy::Fixed);

        const int thickness = bar.widget()->sizeHint().height();
        QFont big = bar.widget()->font();
        big.setPointSize(big.pointSize() * 3);
        bar.widget()->setFont(big);
        QVERIFY(bar.widget()->sizeHint().height() > thickness);

        layout->removeWidget(bar.widget());
        bar.widget()->setParent(nullptr);
        bar.setVertical();
        QVERIFY(bar.widget()->minimumSizeHint().isValid());
        QVERIFY(bar.widget()->sizeHint().height() > bar.widget()->sizeHint().width());
        QCOMPARE(bar.widget()->sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);
    }

    // Disabled, the bar looks it.
    void followsEnabled_data() { bothKinds(); }
    void followsEnabled()
    {
        QFETCH(bool, ours);
        Subject bar(ours);
        const QImage enabled = bar.picture();
        bar.widget()->setEnabled(false);
        QVERIFY(bar.picture() != enabled);
    }

    // A bar drawing with the palette follows a switch of it while running, a dark one too.
    void followsThePalette_data() { bothKinds(); }
    void followsThePalette()
    {
        QFETCH(bool, ours);
        Subject bar(ours);
        bar.followPalette();
        bar.hideText();
        bar.setValue(20);
        const QImage light = bar.picture();
        QPalette dark;
        dark.setColor(QPalette::Window, QColor(30, 30, 30));
        dark.setColor(QPalette::Base, QColor(25, 25, 25));
        dark.setColor(QPalette::Button, QColor(45, 45, 45));
        dark.setColor(QPalette::Text, Qt::white);
        dark.setColor(QPalette::WindowText, Qt::white);
        dark.setColor(QPalette::Highlight, QColor(200, 80, 0));
        bar.widget()->setPalette(dark);
        const QImage shown = bar.picture();
        QVERIFY(shown != light);
        // The unfilled part is dark now.
        QVERIFY(lightness(shown.pixel(170, 10)) < 100);
    }

    // In a right-to-left layout a horizontal bar fills from the right.
    void fillsFromTheRightInRightToLeft_data() { bothKinds(); }
    void fillsFromTheRightInRightToLeft()
    {
        QFETCH(bool, ours);
        Subject bar(ours);
        bar.hideText();
        bar.setValue(30);
        const QImage leftToRight = bar.picture();
        bar.widget()->setLayoutDirection(Qt::RightToLeft);
        const QImage rightToLeft = bar.picture();
        // The filled end and the empty end change sides.
        QCOMPARE(rightToLeft.pixel(185, 10), leftToRight.pixel(15, 10));
        QCOMPARE(rightToLeft.pixel(15, 10), leftToRight.pixel(185, 10));
        QVERIFY(leftToRight.pixel(15, 10) != leftToRight.pixel(185, 10));
    }

    // A style sheet's background shows.
    void styleSheetBackground_data() { bothKinds(); }
    void styleSheetBackground()
    {
        QFETCH(bool, ours);
        Subject bar(ours);
        bar.widget()->setStyleSheet(u"background: rgb(255, 0, 0)"_s);
        const QImage image = bar.picture();
        bool red = false;
        for (int y = 0; y < image.height() && !red; ++y)
            for (int x = 0; x < image.width() && !red; ++x)
                red = image.pixel(x, y) == qRgb(255, 0, 0);
        QVERIFY(red);
    }

    // The format's placeholders: %p the whole percentage (the default "%p%"), %v the value,
    // %m the maximum.
    void format_data() { bothKinds(); }
    void format()
    {
        QFETCH(bool, ours);
        Subject bar(ours);
        bar.setValue(1);
        bar.widget()->setProperty("maximum", 3);
        QCOMPARE(bar.text(), u"33%"_s);
        bar.setFormat(u"%v of %m"_s);
        QCOMPARE(bar.text(), u"1 of 3"_s);
    }

    // Assistive technology sees a progress bar: its role, a value interface with the range and
    // the value, a name, and an event when the value changes.
    void accessible_data() { bothKinds(); }
    void accessible()
    {
        QFETCH(bool, ours);
        Subject bar(ours);
        bar.widget()->setAccessibleName(u"Download"_s);
        QAccessibleInterface *access = QAccessible::queryAccessibleInterface(bar.widget());
        QVERIFY(access);
        QCOMPARE(access->role(), QAccessible::ProgressBar);
        QCOMPARE(access->text(QAccessible::Name), u"Download"_s);
        QAccessibleValueInterface *value = access->valueInterface();
        QVERIFY(value);
        QCOMPARE(value->maximumValue().toInt(), 100);
        QCOMPARE(value->minimumValue().toInt(), 0);
        QCOMPARE(value->currentValue().toInt(), 50);

        static QList<int> changes;
        changes.clear();
        QAccessible::installUpdateHandler([](QAccessibleEvent *event) {
            if (event->type() == QAccessible::ValueChanged)
                changes << static_cast<QAccessibleValueChangeEvent *>(event)->value().toInt();
        });
        QAccessible::setActive(true);
        // The bridge to the accessibility bus comes up on the event loop, when there is one.
        if (QGuiApplication::platformName() != u"offscreen")
            QTRY_VERIFY_WITH_TIMEOUT(QAccessible::isActive(), 10000);
        if (!QAccessible::isActive()) {
            QAccessible::installUpdateHandler(nullptr);
            QSKIP("this platform plugin has no accessibility bridge; Qt sends no events");
        }
        // QProgressBar tells of a shown bar only.
        bar.widget()->show();
        QVERIFY(QTest::qWaitForWindowExposed(bar.widget()));
        bar.setValue(64);
        QAccessible::installUpdateHandler(nullptr);
        QAccessible::setActive(false);
        QCOMPARE(changes, QList<int>{64});
    }

    // Without an accessible name, the name is the text drawn.
    void accessibleNameFromText()
    {
        ProgressBar bar;
        QAccessibleInterface *access = QAccessible::queryAccessibleInterface(&bar);
        QCOMPARE(access->text(QAccessible::Name), u"Zavo ProgressBar"_s);
        bar.setTextStyle(ProgressBar::TextStyle::Format);
        QCOMPARE(access->text(QAccessible::Name), u"50%"_s);
    }
};

QTEST_MAIN(TestProgressBarWidget)
#include "tst_progressbarwidget.moc"
