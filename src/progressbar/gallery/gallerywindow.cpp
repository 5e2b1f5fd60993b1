/*
 * Shows progress bars on three tabs, the last holding a live bar with a property form, a timer
 * animation and buttons to save and load its state. The form edits the live bar directly, and the
 * timer steps the same bar's value. Saving goes from the bar through the container into a JSON
 * property bag and then to a file; loading runs the other way. The outcome of either is written to
 * the status label.
 */
#include "gallerywindow.h"

#include "showcase.h"

#include "qelvo/progressbar/control/container.h"
#include "qelvo/progressbar/control/jsonpropertybag.h"
#include "qelvo/progressbar/editor/propertyeditor.h"
#include "qelvo/progressbar/progressbar.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace gallery {

GalleryWindow::GalleryWindow(QWidget *parent)
    : QMainWindow(parent)
    , m_container(std::make_unique<qelvo::progressbar::control::Container>())
{
    setWindowTitle(u"Progress bar gallery"_s);
    m_timer = new QTimer(this);
    // 40 ms gives about 25 steps a second. The timer stays idle until the animation box is ticked.
    m_timer->setInterval(40);
    connect(m_timer, &QTimer::timeout, this, &GalleryWindow::stepAnimation);

    m_tabs = new QTabWidget(this);
    m_tabs->addTab(makeThemesPage(), u"Themes"_s);
    m_tabs->addTab(makeTextPage(), u"Text"_s);
    m_tabs->addTab(makeLivePage(), u"Live"_s);
    setCentralWidget(m_tabs);
}

GalleryWindow::~GalleryWindow() = default;

QWidget *GalleryWindow::makeLivePage()
{
    auto *page = new QWidget;
    auto *layout = new QHBoxLayout(page);

    auto *left = new QVBoxLayout;
    m_liveBar = new qelvo::ProgressBar(page);
    m_liveBar->setObjectName(u"LiveBar"_s);
    m_liveBar->setTextStyle(qelvo::ProgressBar::TextStyle::Format);
    left->addWidget(m_liveBar);

    m_animate = new QCheckBox(u"Animate the value"_s, page);
    connect(m_animate, &QCheckBox::toggled, this, &GalleryWindow::setAnimated);
    left->addWidget(m_animate);

    auto *buttons = new QHBoxLayout;
    auto *save = new QPushButton(u"Save state…"_s, page);
    auto *load = new QPushButton(u"Load state…"_s, page);
    buttons->addWidget(save);
    buttons->addWidget(load);
    buttons->addStretch(1);
    left->addLayout(buttons);
    connect(save, &QPushButton::clicked, this, [this] {
        const QString path =
            QFileDialog::getSaveFileName(this, u"Save bar state"_s, {}, u"Property bag (*.json)"_s);
        // An empty path means the dialog was cancelled, so nothing is written and the status text
        // stays.
        if (!path.isEmpty())
            saveState(path);
    });
    connect(load, &QPushButton::clicked, this, [this] {
        const QString path =
            QFileDialog::getOpenFileName(this, u"Load bar state"_s, {}, u"Property bag (*.json)"_s);
        if (!path.isEmpty())
            loadState(path);
    });
    m_status = new QLabel(page);
    // Paths and error texts are shown literally, even if they contain characters that look like
    // markup.
    m_status->setTextFormat(Qt::PlainText);
    m_status->setWordWrap(true);
    left->addWidget(m_status);
    left->addStretch(1);
    layout->addLayout(left);

    // The bar must exist first because the form keeps a reference to it. With no callback given,
    // edits go straight to the bar's setters. The scroll area takes ownership of the form in
    // setWidget().
    m_editor = new qelvo::PropertyEditor(*m_liveBar);
    auto *scroll = new QScrollArea(page);
    scroll->setWidget(m_editor);
    scroll->setWidgetResizable(true);
    scroll->setMinimumWidth(m_editor->sizeHint().width() + 24);
    layout->addWidget(scroll, 1);
    return page;
}

void GalleryWindow::setAnimated(bool on)
{
    // The check box holds the state, and the timer changes only once the box agrees. Calling
    // setAnimated(true) with the box clear just ticks it; toggled then calls again with true, the
    // states match, and the timer starts.
    if (m_animate->isChecked() != on)
        m_animate->setChecked(on); // comes back here through toggled
    else if (on)
        m_timer->start();
    else
        m_timer->stop();
}

void GalleryWindow::stepAnimation()
{
    // The maximum is read at each step, so changing it in the form takes effect while the
    // animation runs. With a maximum of 100, the step after 99 sets 100 and the next one calls
    // reset().
    if (m_liveBar->value() >= m_liveBar->maximum())
        m_liveBar->reset();
    else
        m_liveBar->setValue(m_liveBar->value() + 1);
}

void GalleryWindow::saveState(const QString &path)
{
    qelvo::progressbar::control::JsonPropertyBag bag;
    QString error;
    // The file is written only if the container has filled the bag; either step can supply the
    // error text shown below.
    if (m_container->save(*m_liveBar, bag, &error) && bag.saveFile(path, &error))
        m_status->setText(u"Saved to "_s + path);
    else
        m_status->setText(u"Not saved: "_s + error);
}

void GalleryWindow::loadState(const QString &path)
{
    QString error;
    auto bag = qelvo::progressbar::control::JsonPropertyBag::loadFile(path, &error);
    // Returning here leaves the bar as it was when the file could not be loaded.
    if (!bag) {
        m_status->setText(u"Not loaded: "_s + error);
        return;
    }
    m_container->restore(*m_liveBar, *bag);
    m_status->setText(u"Loaded from "_s + path);
}

} // namespace gallery
