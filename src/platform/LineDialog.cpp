#include "platform/LineDialog.h"

#include "platform/Handlers.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The icon, minimise, maximise and close: each about as wide as the title bar is high.
constexpr int TitleBarButtons = 4;

}  // namespace

TLineNumberDialog::TLineNumberDialog(QWidget* owner, TLineDialog& dialog)
    : QDialog(owner), dialog_(dialog), number_(new QLineEdit(dialog.Text, this))
{
    setWindowTitle(QStringLiteral("Переход к строке"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    number_->setObjectName(QStringLiteral("LineNumber"));
    number_->selectAll();
    auto* prompt = new QLabel(dialog.Prompt, this);
    prompt->setBuddy(number_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Отмена"));
    // The check asks the platform for its message boxes, which can fail like any handler.
    ConnectHandler(buttons, &QDialogButtonBox::accepted, this, &TLineNumberDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &TLineNumberDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(prompt);
    layout->addWidget(number_);
    layout->addWidget(buttons);
    // The window manager draws the title beside the window's icon and buttons, in a font of its
    // own, often bold: room for those keeps the title whole.
    QFont titleFont = font();
    titleFont.setBold(true);
    const int titleWidth = QFontMetrics(titleFont).horizontalAdvance(windowTitle()) +
                           TitleBarButtons * style()->pixelMetric(QStyle::PM_TitleBarHeight);
    setFixedSize(std::max(sizeHint().width(), titleWidth), sizeHint().height());
}

void TLineNumberDialog::accept()
{
    if (dialog_.Accept && !dialog_.Accept(number_->text())) {
        number_->setFocus();
        number_->selectAll();
        return;
    }
    dialog_.Text = number_->text();
    QDialog::accept();
}
