/*
 * Builds the find form and relays its Find button as a signal, leaving the search to the receiver.
 * The form is set up first, since that creates the fields bound after it.
 */
#include "ui/FindDialog.h"

#include "platform/Application.h"
#include "platform/Handlers.h"
#include "ui_FindDialog.h"

TFindDialog::TFindDialog(QWidget* owner) : TSearchDialog(owner), ui_(std::make_unique<Ui::TFindDialog>())
{
    ui_->setupUi(this);
    BindSearchFields(ui_->FindText, ui_->WholeWord, ui_->MatchCase);
    ConnectHandler(ui_->FindButton, &QPushButton::clicked, this, &TFindDialog::FindButtonClick);
    ConnectHandler(ui_->CancelButton, &QPushButton::clicked, this, &TFindDialog::close);
}

TFindDialog::~TFindDialog() = default;

void TFindDialog::FindButtonClick()
{
    emit Find();
}
