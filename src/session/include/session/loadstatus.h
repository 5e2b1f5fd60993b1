#pragma once

#include "session/pagerequest.h"

#include <QDateTime>
#include <QMetaType>
#include <QString>

namespace session {

// Why a load showed no page. Each has its own wording, so the user can tell a service that is
// down from one that answered with something else.
enum class FailureReason {
    HttpStatus,        // the service answered with a status outside 2xx
    TimedOut,          // no data within the transfer's time limit
    TooLarge,          // the answer passed the transfer's size cap
    Unreachable,       // refused, reset, name not found, TLS failure
    NotACataloguePage, // a complete answer that is not a result page
};

// What the status line says, as a value: the window words it.
struct LoadStatus
{
    enum class State {
        Idle,      // nothing asked yet
        Loading,   // a load the user asked for is on its way
        Shown,     // the page on screen arrived; `use` and `total` describe it
        Failed,    // the last load failed for `reason`; the page on screen is unchanged
        Cancelled, // the user stopped the last load; the page on screen is unchanged
        // The service could not be reached (`reason`, `httpStatus`), so the page asked for is
        // on screen as the copy kept from `savedAt`; `use` and `total` describe it.
        Saved,
    };

    State state = State::Idle;
    PageUse use = PageUse::StartUp;
    QString total; // Shown: as the service sent it, never converted
    FailureReason reason = FailureReason::Unreachable;
    int httpStatus = 0; // Failed or Saved with HttpStatus
    QDateTime savedAt;  // Saved: when the service last sent or confirmed the copy

    static LoadStatus loading() { return {State::Loading, {}, {}, {}, 0, {}}; }
    static LoadStatus shown(PageUse use, QString total)
    {
        return {State::Shown, use, std::move(total), {}, 0, {}};
    }
    static LoadStatus failed(FailureReason reason, int httpStatus = 0)
    {
        return {State::Failed, {}, {}, reason, httpStatus, {}};
    }
    static LoadStatus cancelled() { return {State::Cancelled, {}, {}, {}, 0, {}}; }
    static LoadStatus saved(PageUse use, QString total, QDateTime savedAt, FailureReason reason,
                            int httpStatus = 0)
    {
        return {State::Saved, use, std::move(total), reason, httpStatus, std::move(savedAt)};
    }

    friend bool operator==(const LoadStatus &, const LoadStatus &) = default;
};

} // namespace session

Q_DECLARE_METATYPE(session::LoadStatus)
