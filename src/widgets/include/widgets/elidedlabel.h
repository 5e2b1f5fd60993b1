#pragma once

#include <QLabel>

namespace widgets {

// A label of one line of plain text, shortened in the middle with an ellipsis when it is wider
// than the label: the two ends of an address say the most about it. Its text stays whole for
// screen readers and for the tool tip its owner gives it.
class ElidedLabel final : public QLabel
{
    Q_OBJECT

public:
    explicit ElidedLabel(QWidget *parent = nullptr);

    // What is drawn at the label's present width.
    QString shownText() const;

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace widgets
