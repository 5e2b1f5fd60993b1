#pragma once

#include <QIdentityProxyModel>

namespace widgets {
class SchemePrograms;
}

namespace app {

// A record's links as the links list shows them: each line as the links model has it, and in
// its tool tip and accessible description the program the desktop gives its scheme to; a line
// whose scheme no program takes carries a warning sign before it is ever clicked.
class LinkLines final : public QIdentityProxyModel
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LinkLines)

public:
    // `programs` is not owned.
    LinkLines(QAbstractItemModel *links, widgets::SchemePrograms *programs,
              QObject *parent = nullptr);

    QVariant data(const QModelIndex &index, int role) const override;

private:
    // Asks for the program of every line's scheme, so that it is known before a line is read.
    void lookUpPrograms();
    QString schemeOf(const QModelIndex &index) const;

    widgets::SchemePrograms *m_programs;
};

} // namespace app
