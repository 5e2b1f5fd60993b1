#pragma once

#include <QMainWindow>

class QCheckBox;
class QLabel;
class QTabWidget;
class QTimer;

namespace platform {
class Container;
}
namespace progressbar {
class ProgressBar;
class PropertyEditor;
} // namespace progressbar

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
    progressbar::ProgressBar *liveBar() const { return m_liveBar; }
    // Starts or stops the value animation (one step every 40 ms, wrapping from Max to Min).
    void setAnimated(bool on);

    // Save or load the live bar's state; failures are shown in the status line.
    void saveState(const QString &path);
    void loadState(const QString &path);

private:
    QWidget *makeLivePage();
    void stepAnimation();

    std::unique_ptr<platform::Container> m_container;
    QTabWidget *m_tabs = nullptr;
    progressbar::ProgressBar *m_liveBar = nullptr;
    progressbar::PropertyEditor *m_editor = nullptr;
    QCheckBox *m_animate = nullptr;
    QLabel *m_status = nullptr;
    QTimer *m_timer = nullptr;
};

} // namespace gallery
