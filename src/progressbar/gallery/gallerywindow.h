#pragma once

#include <QMainWindow>

class QCheckBox;
class QLabel;
class QTabWidget;
class QTimer;

namespace qelvo {
class ProgressBar;
class PropertyEditor;
namespace progressbar::control {
class Container;
}
} // namespace qelvo

namespace gallery {

// The gallery: a tab of themes, a tab of text effects and alignments, and a live bar whose
// properties can be edited, whose value can run on its own, and whose state can be saved to and
// loaded from a JSON property-bag file.
class GalleryWindow final : public QMainWindow
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(GalleryWindow)

public:
    explicit GalleryWindow(QWidget *parent = nullptr);
    ~GalleryWindow() override;

    QTabWidget *tabs() const { return m_tabs; }
    qelvo::ProgressBar *liveBar() const { return m_liveBar; }
    // Starts or stops the value animation (one step every 40 ms, wrapping from the maximum to
    // the minimum).
    void setAnimated(bool on);

    // Save or load the live bar's state; failures are shown in the status line.
    void saveState(const QString &path);
    void loadState(const QString &path);

private:
    QWidget *makeLivePage();
    void stepAnimation();

    // Sites the live bar for saving and loading its state as a property bag.
    std::unique_ptr<qelvo::progressbar::control::Container> m_container;
    QTabWidget *m_tabs = nullptr;
    qelvo::ProgressBar *m_liveBar = nullptr;
    qelvo::PropertyEditor *m_editor = nullptr;
    QCheckBox *m_animate = nullptr;
    QLabel *m_status = nullptr;
    QTimer *m_timer = nullptr;
};

} // namespace gallery
