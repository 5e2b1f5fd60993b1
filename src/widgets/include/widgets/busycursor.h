#pragma once

#include <QtGlobal>

namespace widgets {

// Shows the busy cursor (the arrow with a working sign: the interface still takes input) over
// the whole application for as long as it lives. Without a GUI application it does nothing.
class BusyCursor final
{
public:
    BusyCursor();
    ~BusyCursor();
    Q_DISABLE_COPY_MOVE(BusyCursor)

private:
    bool m_active = false;
};

} // namespace widgets
