#pragma once

#include <QObject>

class QLabel;
class QPushButton;

namespace widgets {
class EdgeLayout;
}

namespace app {

// The paging buttons under the list, `Qian` and `Hou`, and between them where the page on
// screen lies in its listing.
class PagingBar final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PagingBar)

public:
    explicit PagingBar(widgets::EdgeLayout *layout, QObject *parent = nullptr);

    // Which neighbours can be asked for, and the page's position in words.
    void showPaging(bool canGoBack, bool canGoForward, const QString &position);

    QPushButton *previousButton() const { return m_previous; }
    QPushButton *nextButton() const { return m_next; }

Q_SIGNALS:
    void previousRequested();
    void nextRequested();

private:
    QPushButton *m_next = nullptr;
    QPushButton *m_previous = nullptr;
    QLabel *m_position = nullptr;
};

} // namespace app
