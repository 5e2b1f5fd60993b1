#include "app/searchbar.h"

#include "eventhooks.h"
#include "panes.h"

#include "session/searchhistorymodel.h"
#include "session/statustext.h"
#include "widgets/edgelayout.h"

#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QCompleter>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionComboBox>

#include <algorithm>

#include <limits>

using namespace Qt::StringLiterals;

namespace app {

namespace {

constexpr QRect ChooserTwips{120, 90, 1095, 300};
constexpr QRect TextBoxTwips{1350, 50, 2085, 375};
constexpr catalogue::SearchField Fields[] = {
    catalogue::SearchField::Category, catalogue::SearchField::Title, catalogue::SearchField::All};

} // namespace

SearchBar::SearchBar(widgets::EdgeLayout *layout, session::SearchHistoryModel *history,
                     QObject *parent)
    : QObject(parent)
    , m_layout(layout)
    , m_history(history)
{
    QWidget *client = layout->parentWidget();
    m_field = place(layout, new QComboBox(client), u"xuanze"_s, ChooserTwips);
    for (const auto field : {catalogue::SearchField::Category, catalogue::SearchField::Title})
        m_field->addItem(session::fieldName(field), static_cast<int>(field));
    // Another field for the words in the box searches them there as typing does.
    connect(m_field, &QComboBox::activated, this, [this] {
        m_awaitedField.reset();
        if (!m_text->text().isEmpty())
            Q_EMIT textTyped(m_text->text(), field());
    });

    m_text = place(layout, new QLineEdit(client), u"Text1"_s, TextBoxTwips);
    // A pasted text is searched whole, however long.
    m_text->setMaxLength(std::numeric_limits<int>::max());
    onLeftPress(m_text, [this] { m_text->clear(); });
    connect(m_text, &QLineEdit::returnPressed, this, [this] {
        // The box sees Enter before the history's pop-up does: when it picks a line, that
        // line's search is the one meant, in its own field, not the box's text in this one.
        const QCompleter *history = m_text->completer();
        if (history && history->popup()->isVisible() && history->popup()->currentIndex().isValid())
            return;
        requestSearch();
    });
    connect(m_text, &QLineEdit::textEdited, this,
            [this](const QString &text) { Q_EMIT textTyped(text, field()); });
    onKeyWhen(
        m_text, Qt::Key_Escape, [this] { return m_text->text().isEmpty(); },
        [this] { Q_EMIT scopeRemovalRequested(); });
    offerHistory();

    m_search = app::button(layout, u"SoSo"_s, tr("搜索"), {3480, 50, 855, 375});
    connect(m_search, &QPushButton::clicked, this, &SearchBar::requestSearch);

    // Names for screen readers where a control has no caption of its own, descriptions where
    // the caption does not say what the control does.
    m_text->setAccessibleName(tr("搜索文字"));
    m_text->setAccessibleDescription(tr("要查找的文字，边输入边查找；点击会清空"));
    m_field->setAccessibleName(tr("搜索范围"));
    m_field->setAccessibleDescription(tr("在分类、标题还是全部字段中查找"));
    m_field->view()->setAccessibleName(tr("搜索范围"));
    m_search->setAccessibleDescription(tr("在所选范围中查找输入的文字"));
}

catalogue::SearchField SearchBar::field() const
{
    return static_cast<catalogue::SearchField>(m_field->currentData().toInt());
}

catalogue::SearchField SearchBar::fieldToKeep() const
{
    return m_awaitedField.value_or(field());
}

void SearchBar::setField(catalogue::SearchField field)
{
    const int item = m_field->findData(static_cast<int>(field));
    if (item >= 0) {
        m_awaitedField.reset();
        m_field->setCurrentIndex(item);
    } else if (field == catalogue::SearchField::All) {
        setField(catalogue::SearchField::Title);
        m_awaitedField = field;
    }
}

void SearchBar::showSearch(const QString &text, catalogue::SearchField field)
{
    setField(field);
    m_text->setText(text);
}

void SearchBar::setAllFieldsOffered(bool offered)
{
    const int all = m_field->findData(static_cast<int>(catalogue::SearchField::All));
    if (offered && all < 0) {
        m_field->addItem(session::fieldName(catalogue::SearchField::All),
                         static_cast<int>(catalogue::SearchField::All));
        if (m_awaitedField)
            setField(*m_awaitedField);
    } else if (!offered && all >= 0) {
        const bool chosen = m_field->currentIndex() == all;
        m_field->removeItem(all);
        if (chosen)
            setField(catalogue::SearchField::Title);
    }
}

void SearchBar::fitChooser(qreal scale)
{
    // Measured in the look the chooser has now: a skin pads it and draws its own arrow.
    m_field->ensurePolished();
    const QFontMetrics metrics = m_field->fontMetrics();
    int longest = 0;
    for (const catalogue::SearchField field : Fields)
        longest = std::max(longest, metrics.horizontalAdvance(session::fieldName(field)));
    QStyleOptionComboBox option;
    option.initFrom(m_field);
    const int needed = m_field->style()
                           ->sizeFromContents(QStyle::CT_ComboBox, &option,
                                              QSize(longest, metrics.height()), m_field)
                           .width();
    widenInto(m_layout, scale, needed, m_field, ChooserTwips, m_text, TextBoxTwips);
}

void SearchBar::setSearchEnabled(bool enabled)
{
    m_search->setEnabled(enabled);
}

void SearchBar::requestSearch()
{
    Q_EMIT searchRequested(m_text->text(), field());
}

void SearchBar::offerHistory()
{
    // Typing offers the earlier searches that contain the text; Down in the empty box lists
    // them all.
    auto *completer = new QCompleter(m_history, this);
    completer->setCaseSensitivity(Qt::CaseInsensitive);
    completer->setFilterMode(Qt::MatchContains);
    completer->setCompletionMode(QCompleter::PopupCompletion);
    m_text->setCompleter(completer);
    // An earlier search chosen runs again, in the field and scope it was made in, with its
    // text left in the box. The line's own data says which search it is, so a pick by keys is
    // the same as one by mouse.
    connect(completer, qOverload<const QModelIndex &>(&QCompleter::activated), this,
            [this](const QModelIndex &line) {
                const session::PastSearch past = session::SearchHistoryModel::searchAt(line);
                if (past.field == catalogue::SearchField::All)
                    setAllFieldsOffered(true);
                showSearch(past.text, past.field);
                Q_EMIT pastSearchChosen(past);
            });
    onKeyWhen(
        m_text, Qt::Key_Down, [this] { return m_text->text().isEmpty(); },
        [completer] {
            completer->setCompletionPrefix(QString());
            completer->complete();
        });

    auto *clearHistory = new QAction(tr("清除搜索历史"), m_text);
    clearHistory->setObjectName(u"clearSearchHistory"_s);
    connect(clearHistory, &QAction::triggered, m_history, &session::SearchHistoryModel::clear);
    // The box's own menu (undo, copy, paste, ...) with the history's command below it.
    m_text->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_text, &QWidget::customContextMenuRequested, this,
            [this, clearHistory](const QPoint &at) {
                QMenu *menu = m_text->createStandardContextMenu();
                menu->setAttribute(Qt::WA_DeleteOnClose);
                menu->addSeparator();
                menu->addAction(clearHistory);
                clearHistory->setEnabled(m_history->rowCount() > 0);
                menu->popup(m_text->mapToGlobal(at));
            });
}

} // namespace app
