#include "app/statusline.h"

#include "panes.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QResizeEvent>
#include <QStyle>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace app {

// A plain-text label that draws a warning sign in its indent while it tells of a failure.
class StatusLine::Label final : public QLabel
{
public:
    using QLabel::QLabel;

    void setWarning(bool warning)
    {
        if (warning == m_warning)
            return;
        m_warning = warning;
        // The sign as tall as the text, and a narrow space after it.
        setIndent(warning ? signSize() + 3 : -1);
        update();
    }
    bool hasWarning() const { return m_warning; }

    // A button over the label's end, kept there as the label moves and grows, the text stopping
    // short of it. A sibling rather than a child, so that the window reads it only while it is
    // on show.
    void setEndButton(QWidget *button)
    {
        m_endButton = button;
        placeEndButton();
    }
    void placeEndButton()
    {
        if (!m_endButton)
            return;
        const int width = m_endButton->isHidden() ? 0 : m_endButton->sizeHint().width();
        m_endButton->setGeometry(geometry().right() + 1 - width, geometry().top(), width, height());
        setContentsMargins(0, 0, width, 0);
    }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QLabel::resizeEvent(event);
        placeEndButton();
    }
    void moveEvent(QMoveEvent *event) override
    {
        QLabel::moveEvent(event);
        placeEndButton();
    }

    void paintEvent(QPaintEvent *event) override
    {
        QLabel::paintEvent(event);
        if (!m_warning)
            return;
        const int size = signSize();
        const QRect sign(contentsRect().left(),
                         contentsRect().top() + (contentsRect().height() - size) / 2, size, size);
        QPainter painter(this);
        style()->standardIcon(QStyle::SP_MessageBoxWarning, nullptr, this).paint(&painter, sign);
    }

private:
    int signSize() const { return std::min(fontMetrics().height(), contentsRect().height()); }

    bool m_warning = false;
    QWidget *m_endButton = nullptr;
};

StatusLine::StatusLine(widgets::EdgeLayout *layout, QObject *parent)
    : QObject(parent)
{
    m_label = place(layout, new Label(u"0"_s, layout->parentWidget()), u"JiLu_Text"_s,
                    {4440, 150, 4455, 255}, widgets::EdgeLayout::Edge::StretchWidth);
    // Text from the service is shown as the text it is.
    m_label->setTextFormat(Qt::PlainText);
    // The status is read by its text, which changes with every load; what it is stands in the
    // description.
    m_label->setAccessibleDescription(tr("状态"));

    m_copy = new QToolButton(layout->parentWidget());
    m_copy->setObjectName(u"copyAddress"_s);
    m_copy->setText(tr("复制地址"));
    m_copy->setToolTip(tr("把这个链接的地址复制到剪贴板，可粘贴到下载程序中"));
    m_copy->setAutoRaise(true);
    m_copy->setFocusPolicy(Qt::TabFocus);
    m_copy->hide();
    connect(m_copy, &QToolButton::clicked, this,
            [this] { QGuiApplication::clipboard()->setText(m_linkAddress); });
    m_label->setEndButton(m_copy);
}

void StatusLine::show(const session::StatusMessage &message)
{
    m_label->setText(message.text);
    // The whole sentence, where the line is too short for it.
    m_label->setToolTip(message.text);
    m_linkAddress = message.linkAddress;
    m_copy->setVisible(!m_linkAddress.isEmpty());
    m_label->placeEndButton();
    m_label->setWarning(message.isFailure());
    m_label->setAccessibleDescription(message.isFailure() ? tr("状态：出错") : tr("状态"));
}

void StatusLine::setDarkColours(bool dark)
{
    // Red on a dark window is hard to read: a lighter red keeps the status legible.
    QPalette status = m_label->palette();
    status.setColor(QPalette::WindowText, dark ? QColor(255, 138, 128) : QColor(255, 0, 0));
    m_label->setPalette(status);
}

QLabel *StatusLine::label() const
{
    return m_label;
}

} // namespace app
