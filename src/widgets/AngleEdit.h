#pragma once

#include <QLineEdit>

// The converter's angle field: at most 24 typed characters, and a signal when
// the focus leaves it for another control of the same window.
class TAngleEdit : public QLineEdit {
    Q_OBJECT

public:
    static constexpr int MaxTypedLength = 24;

    explicit TAngleEdit(QWidget* parent = nullptr);

signals:
    // The focus went to another control of this window: not to another window,
    // not to a popup, not because the window closed or was deactivated.
    void left();

protected:
    void focusOutEvent(QFocusEvent* event) override;
};
