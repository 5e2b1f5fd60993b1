#pragma once

#include "catalogue/resultpage.h"
#include "session/statusreport.h"

#include <QObject>

#include <chrono>
#include <optional>

class QWidget;

namespace widgets {
class SchemePrograms;
}

namespace app {

// Hands addresses to the desktop by their kind (catalogue::linkHandling), a thunder link as
// the address it wraps: a download link at once, an address of another scheme only once the
// user agrees in a question that does not block the window, a local file, script or data
// address, or a thunder link that does not decode, never. Each step is reported as it happens:
// the hand-over started (naming the program the desktop gives the scheme to, where known),
// then taken, failed with the opener's exit status, or finding no program.
class LinkOpener final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LinkOpener)

public:
    // Questions are asked over `window`; `programs` (not owned) names the program per scheme.
    // An opener that has not returned after `patience` is taken to have passed the address on.
    LinkOpener(QWidget *window, widgets::SchemePrograms *programs,
               std::chrono::milliseconds patience = std::chrono::seconds(3));

    // Hands `written` over; `record` is the record the link belongs to, if any. Returns at
    // once: reported() tells every step.
    void open(const QString &written, const std::optional<catalogue::CatalogueRecord> &record = {});

Q_SIGNALS:
    // A step of the latest hand-over, or its end. Only the latest link is told of: a slower
    // opener of an earlier one does not speak over it.
    void reported(const session::LinkReport &report);
    // A program took `address`, a link of `record`.
    void taken(const catalogue::CatalogueRecord &record, const QString &address);

private:
    void handOver(const QString &address, const std::optional<catalogue::CatalogueRecord> &record);
    void ask(const QString &address, const std::optional<catalogue::CatalogueRecord> &record);
    QString programFor(const QString &address) const;

    QWidget *m_window;
    widgets::SchemePrograms *m_programs;
    std::chrono::milliseconds m_patience;
    // Which hand-over is the latest.
    quint64 m_handOvers = 0;
};

} // namespace app
