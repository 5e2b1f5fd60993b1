#pragma once

#include <QObject>

class QLabel;
class QLineEdit;
class QPushButton;

namespace widgets {
class EdgeLayout;
}

namespace app {

// The paging buttons under the list, `Qian` and `Hou`, and between them where the page on
// screen lies in its listing and a box (`pageJump`) that takes the number of a page to go to.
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
    QLineEdit *jumpBox() const { return m_jump; }
    // Says why the page typed cannot be shown, beside the box.
    void refuseJump(const QString &reason);

Q_SIGNALS:
    void previousRequested();
    void nextRequested();
    // Enter in the page box: the text as typed.
    void pageTyped(const QString &text);

private:
    QPushButton *m_next = nullptr;
    QPushButton *m_previous = nullptr;
    QLabel *m_position = nullptr;
    QLineEdit *m_jump = nullptr;
};

} // namespace app
