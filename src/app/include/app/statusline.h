#pragma once

#include "session/statusreport.h"

#include <QObject>

class QLabel;

namespace widgets {
class EdgeLayout;
}

namespace app {

// The status line `JiLu_Text`: the one place that writes it. Its text is red, as it always
// was; a failure has a warning sign before it, and says so to a screen reader too, so that it
// is told apart from a count at a glance and by ear.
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

private:
    class Label;
    Label *m_label = nullptr;
};

} // namespace app
