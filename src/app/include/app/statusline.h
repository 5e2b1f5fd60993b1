#pragma once

#include "session/statusreport.h"

#include <QObject>

class QLabel;
class QToolButton;

namespace widgets {
class EdgeLayout;
}

namespace app {

// The status line `JiLu_Text`: the one place that writes it. Its text is red, as it always
// was; a failure has a warning sign before it, and says so to a screen reader too, so that it
// is told apart from a count at a glance and by ear. While it tells of a link, a "复制地址"
// button at its end copies that link's address: the way on whatever became of it.
class StatusLine final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(StatusLine)

public:
    explicit StatusLine(widgets::EdgeLayout *layout, QObject *parent = nullptr);

    void show(const session::StatusMessage &message);
    // The red that reads on the desktop's background: a lighter one on a dark desktop.
    void setDarkColours(bool dark);

    QLabel *label() const;
    QToolButton *copyButton() const { return m_copy; }

private:
    class Label;
    Label *m_label = nullptr;
    QToolButton *m_copy = nullptr;
    QString m_linkAddress;
};

} // namespace app
