#pragma once

#include <QListView>

namespace widgets {

// The list box control: a column of single-line items. A screen reader reads each line with
// its description and can press it, which is a click on it; otherwise a plain QListView. While
// it has no lines it may say why, in its place and in its accessible description.
class ListBox final : public QListView
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ListBox)

public:
    explicit ListBox(QWidget *parent = nullptr);

    // The words shown while the list has no lines; empty shows nothing.
    void setPlaceholderText(const QString &text);
    QString placeholderText() const { return m_placeholder; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_placeholder;
};

} // namespace widgets
