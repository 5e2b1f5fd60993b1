#pragma once

#include <QObject>

class QMenuBar;

namespace app {

struct MenuEntry;

// The menu bar: the catalogue's categories (from the category table), the message board, and
// "帮助" with the list of keys and the About box. It only says what was picked.
class Menus final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Menus)

public:
    explicit Menus(QMenuBar *bar, QObject *parent = nullptr);

Q_SIGNALS:
    // A category item or command: `searchText` is what the catalogue files records under.
    void categoryChosen(const QString &searchText);
    void messageBoardChosen();
    void keysChosen();
    void aboutChosen();

private:
    void addEntry(const MenuEntry &entry);

    QMenuBar *m_bar;
};

} // namespace app
