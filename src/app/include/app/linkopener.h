#pragma once

#include "session/statusreport.h"

#include <QObject>

#include <optional>

class QWidget;

namespace app {

// Hands addresses to the desktop by their kind (catalogue::linkHandling): a download link at
// once, an address of another scheme only once the user agrees in a question that does not
// block the window, a local file, script or data address never.
class LinkOpener final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LinkOpener)

public:
    // Questions are asked over `window`.
    explicit LinkOpener(QWidget *window);

    // How handing `address` over ended, or nothing while the user is asked (finished() tells
    // the answer's outcome then).
    std::optional<session::LinkOutcome> open(const QString &address);

Q_SIGNALS:
    // Every outcome, whether decided at once or after asking.
    void finished(session::LinkOutcome outcome);

private:
    session::LinkOutcome handOver(const QString &address);
    void ask(const QString &address);

    QWidget *m_window;
};

} // namespace app
