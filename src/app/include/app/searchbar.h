#pragma once

#include "catalogue/requests.h"
#include "session/searchhistory.h"

#include <QObject>

#include <optional>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace session {
class SearchHistoryModel;
}
namespace widgets {
class EdgeLayout;
}

namespace app {

// The search bar: where to look (`xuanze`, each item carrying its field as item data), what to
// look for (`Text1`, which a click clears and which offers the searches typed before) and go
// (`SoSo`). It keeps no state of its own: the history is the model it is given, and a search
// leaves it as a request.
class SearchBar final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SearchBar)

public:
    // Places the controls in `layout`'s widget; `history` is not owned.
    SearchBar(widgets::EdgeLayout *layout, session::SearchHistoryModel *history,
              QObject *parent = nullptr);

    // The field chosen in the chooser, which the searches look in.
    catalogue::SearchField field() const;
    // The field to remember for the next start: the one chosen, or "全部" while it waits for
    // the service to offer it.
    catalogue::SearchField fieldToKeep() const;
    // Chooses `field` in the chooser. "全部" before it is offered shows the title field and is
    // chosen as soon as it is offered (a choice kept from the last run, made before the service
    // has said what it takes); any other value the chooser does not offer is ignored.
    void setField(catalogue::SearchField field);
    // Shows `text` as searched in `field`, as a menu's pick does, without asking for a search.
    void showSearch(const QString &text, catalogue::SearchField field);
    void setSearchEnabled(bool enabled);
    // Offers "全部" (all fields) in the chooser, for a service that takes it; without it a
    // chooser left on it goes back to the title field.
    void setAllFieldsOffered(bool offered);
    // Makes the chooser as wide as the longest field's name needs in the interface's language,
    // font and look, a form scaled by `scale`; the search box gives up what it takes. Where
    // the names fit (as the Chinese ones do at the default size) both stay where drawn.
    void fitChooser(qreal scale);

    QComboBox *chooser() const { return m_field; }
    QLineEdit *textBox() const { return m_text; }
    QPushButton *button() const { return m_search; }

Q_SIGNALS:
    // The user asked to search `text` (as typed) in `field`: Enter, the button, or an earlier
    // search picked from the history (which runs again in the field it looked in).
    void searchRequested(const QString &text, catalogue::SearchField field);
    // The text changed as the user typed (or another field was chosen for it): the search runs
    // once typing pauses.
    void textTyped(const QString &text, catalogue::SearchField field);
    // An earlier search picked from the history, by mouse or keys: it runs in its own field
    // and scope.
    void pastSearchChosen(const session::PastSearch &search);
    // Esc in the empty box: the user wants out of the scope.
    void scopeRemovalRequested();

private:
    void offerHistory();
    void requestSearch();

    widgets::EdgeLayout *m_layout;
    session::SearchHistoryModel *m_history;
    std::optional<catalogue::SearchField> m_awaitedField;
    QComboBox *m_field = nullptr;
    QLineEdit *m_text = nullptr;
    QPushButton *m_search = nullptr;
};

} // namespace app
