/*
 * Turns the clicks of the replace form into signals and leaves the searching and replacing to
 * whoever connects to them; the find text and options go through the base class.
 */
#include "ui/ReplaceDialog.h"

#include "platform/Application.h"
#include "platform/Handlers.h"
#include "ui_ReplaceDialog.h"

TReplaceDialog::TReplaceDialog(QWidget* owner) : TSearchDialog(owner), ui_(std::make_unique<Ui::TReplaceDialog>())
{
    ui_->setupUi(this);
    // The fields exist only after setupUi, and the base's pointers to them are null until this
    // call.
    BindSearchFields(ui_->FindText, ui_->WholeWord, ui_->MatchCase);
    connect(ui_->FindButton, &QPushButton::clicked, this, &TReplaceDialog::Find);
    connect(ui_->ReplaceButton, &QPushButton::clicked, this, &TReplaceDialog::Replace);
    connect(ui_->ReplaceAllButton, &QPushButton::clicked, this, &TReplaceDialog::ReplaceAll);
    ConnectHandler(ui_->CancelButton, &QPushButton::clicked, this, &TReplaceDialog::close);
}

TReplaceDialog::~TReplaceDialog() = default;

QString TReplaceDialog::ReplaceText() const
{
    return ui_->ReplaceText->text();
}

void TReplaceDialog::SetReplaceText(const QString& text)
{
    ui_->ReplaceText->setText(text);
}
