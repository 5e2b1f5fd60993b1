#pragma once

#include <QHash>
#include <QObject>
#include <QString>

#include <chrono>

namespace widgets {

// What is known of the program the desktop starts for one address scheme.
struct SchemeProgram
{
    enum class State {
        LookingUp, // asked, no answer yet
        Unknown,   // the desktop did not answer in time
        None,      // no program is registered for the scheme, or no xdg-utils to ask
        Known,     // `name` is the program's
    };
    State state = State::LookingUp;
    QString name;

    friend bool operator==(const SchemeProgram &, const SchemeProgram &) = default;
};

// The desktop's default program per address scheme, asked of xdg-mime ("query default
// x-scheme-handler/<scheme>"): the tool xdg-open itself consults, so the program it names is
// the one a link will reach. It runs as a process of its own, watched through the event loop,
// and its answer is kept for the session. The program's name comes from its desktop entry, in
// the interface language where the entry has one.
class SchemePrograms final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SchemePrograms)

public:
    // A look-up that has not answered within `patience` counts as Unknown.
    explicit SchemePrograms(std::chrono::milliseconds patience = std::chrono::seconds(5),
                            QObject *parent = nullptr);
    // Stops the look-ups still running.
    ~SchemePrograms() override;

    // What is known of `scheme` (letters, digits, "+", "-", "."; in any case); the first call
    // for a scheme starts its look-up and answers LookingUp.
    SchemeProgram program(const QString &scheme);

Q_SIGNALS:
    // The look-up for `scheme` (in lower case) has its answer.
    void found(const QString &scheme);

private:
    void lookUp(const QString &scheme);
    void settle(const QString &scheme, SchemeProgram program);

    std::chrono::milliseconds m_patience;
    QHash<QString, SchemeProgram> m_programs;
};

// The name a desktop entry gives its program ("Name", or "Name[ll_CC]"/"Name[ll]" for
// `localeName` such as "zh_CN"), from the "[Desktop Entry]" group; empty when it has none.
QString desktopEntryName(QByteArrayView entry, const QString &localeName);

} // namespace widgets
