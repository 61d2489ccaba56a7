#include "ui/FindDialog.h"

#include "platform/Application.h"
#include "ui_FindDialog.h"

TFindDialog::TFindDialog(QWidget* owner) : QDialog(owner), ui_(std::make_unique<Ui::TFindDialog>())
{
    ui_->setupUi(this);
    ConnectHandler(ui_->FindButton, &QPushButton::clicked, this, &TFindDialog::FindButtonClick);
    ConnectHandler(ui_->CancelButton, &QPushButton::clicked, this, &TFindDialog::close);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
}

TFindDialog::~TFindDialog() = default;

QString TFindDialog::FindText() const
{
    return ui_->FindText->text();
}

void TFindDialog::SetFindText(const QString& text)
{
    ui_->FindText->setText(text);
}

bool TFindDialog::WholeWord() const
{
    return ui_->WholeWord->isChecked();
}

void TFindDialog::SetWholeWord(bool on)
{
    ui_->WholeWord->setChecked(on);
}

bool TFindDialog::MatchCase() const
{
    return ui_->MatchCase->isChecked();
}

void TFindDialog::SetMatchCase(bool on)
{
    ui_->MatchCase->setChecked(on);
}

void TFindDialog::Execute()
{
    show();
    raise();
    activateWindow();
}

void TFindDialog::FindButtonClick()
{
    emit Find();
}
