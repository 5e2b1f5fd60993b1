/*
 * Passes a links model through unchanged except for three roles, which depend on the program
 * registered for each link's scheme. Programs are asked for at construction and after each model
 * reset; data() then reads whatever state the lookup has reached, and the found signal makes views
 * read those roles again. No program state is kept here, so a line's text and sign follow the
 * shared SchemePrograms object.
 */
#include "linklines.h"

#include "catalogue/downloadlinkmodel.h"
#include "catalogue/linkaddress.h"
#include "widgets/schemeprograms.h"

#include <QApplication>
#include <QStyle>

using namespace Qt::StringLiterals;

namespace app {

LinkLines::LinkLines(QAbstractItemModel *links, widgets::SchemePrograms *programs, QObject *parent)
    : QIdentityProxyModel(parent)
    , m_programs(programs)
{
    setSourceModel(links);
    connect(links, &QAbstractItemModel::modelReset, this, &LinkLines::lookUpPrograms);
    // Lines can share a scheme, so the whole range is announced, not one line. With no lines there
    // is no last index to name, hence the check.
    connect(programs, &widgets::SchemePrograms::found, this, [this] {
        if (const int lines = rowCount(); lines > 0)
            Q_EMIT dataChanged(
                index(0, 0), index(lines - 1, 0),
                {Qt::ToolTipRole, Qt::AccessibleDescriptionRole, Qt::DecorationRole});
    });
    lookUpPrograms();
}

QString LinkLines::schemeOf(const QModelIndex &index) const
{
    const QString address = index.data(catalogue::DownloadLinkModel::AddressRole).toString();
    return catalogue::linkScheme(QStringView(address)).toString();
}

void LinkLines::lookUpPrograms()
{
    for (int line = 0; line < rowCount(); ++line)
        m_programs->program(schemeOf(index(line, 0)));
}

QVariant LinkLines::data(const QModelIndex &index, int role) const
{
    if (role != Qt::ToolTipRole && role != Qt::AccessibleDescriptionRole &&
        role != Qt::DecorationRole)
        return QIdentityProxyModel::data(index, role);
    const QString scheme = schemeOf(index);
    const widgets::SchemeProgram program = m_programs->program(scheme);
    using State = widgets::SchemeProgram::State;
    if (role == Qt::DecorationRole) {
        // Only a settled None earns the sign; a lookup still under way shows nothing, so a line
        // does not warn too early.
        if (program.state != State::None)
            return {};
        return QApplication::style()->standardIcon(QStyle::SP_MessageBoxWarning);
    }
    QString words;
    switch (program.state) {
    case State::Known:
        //: %1 is the name of the program the desktop opens such links with.
        words = tr("打开程序：%1").arg(program.name);
        break;
    case State::None:
        //: %1 is the link's scheme, such as magnet or ed2k.
        words = tr("系统中没有能打开 %1: 链接的程序，可复制地址交给下载程序").arg(scheme);
        break;
    case State::LookingUp:
    case State::Unknown:
        break;
    }
    const QString text = QIdentityProxyModel::data(index, role).toString();
    // While the program is not known the source's own text stands alone; otherwise the words go on
    // a line below it.
    return words.isEmpty() ? text : text + u'\n' + words;
}

} // namespace app
