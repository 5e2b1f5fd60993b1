#pragma once

class QProcess;

namespace widgets {

// Stops `process` without waiting for it: it is killed now, and reaped and deleted by the
// event loop once it has ended. Until then the application holds it, in place of the owner that
// no longer wants it, so that its own deletion (which would wait for the end) never comes
// while the window runs. Its signals no longer reach anybody.
void stopWithoutWaiting(QProcess *process);

} // namespace widgets
