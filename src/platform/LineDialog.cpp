#include "platform/LineDialog.h"

#include "platform/Application.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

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
    setFixedSize(sizeHint());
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
