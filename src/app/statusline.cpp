#include "app/statusline.h"

#include "panes.h"

#include <QLabel>
#include <QPainter>
#include <QStyle>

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

protected:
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
}

void StatusLine::show(const session::StatusMessage &message)
{
    m_label->setText(message.text);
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
