#include "widgets/AngleEdit.h"

#include <QApplication>
#include <QFocusEvent>
#include <QValidator>

namespace {

// Limits what is typed or pasted, not what the program shows: a longer stored
// text is still shown whole. Like a native edit's text limit, an insertion
// that does not fit is cut to the room left.
class TypedLengthLimit : public QValidator {
public:
    explicit TypedLengthLimit(QLineEdit* edit) : QValidator(edit), shownLength_(edit->text().size())
    {
        connect(edit, &QLineEdit::textChanged, this, [this](const QString& text) { shownLength_ = text.size(); });
    }

    // The caret stands right after what was just typed or pasted.
    State validate(QString& input, int& position) const override
    {
        const qsizetype excess = input.size() - std::max<qsizetype>(TAngleEdit::MaxTypedLength, shownLength_);
        if (excess <= 0)
            return Acceptable;
        if (position < excess)
            return Invalid;
        input.remove(position - excess, excess);
        position -= static_cast<int>(excess);
        return Acceptable;
    }

private:
    qsizetype shownLength_;
};

}  // namespace

TAngleEdit::TAngleEdit(QWidget* parent) : QLineEdit(parent)
{
    setValidator(new TypedLengthLimit(this));
}

void TAngleEdit::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    if (event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason)
        return;
    const QWidget* next = QApplication::focusWidget();
    if (next && next != this && next->window() == window())
        emit left();
}
