#include "ui/ReplaceDialog.h"

#include "platform/Application.h"
#include "ui/EncodableValidator.h"
#include "ui_ReplaceDialog.h"

TReplaceDialog::TReplaceDialog(QWidget* owner) : QDialog(owner), ui_(std::make_unique<Ui::TReplaceDialog>())
{
    ui_->setupUi(this);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    auto* encodable = new TEncodableValidator(this);
    ui_->FindText->setValidator(encodable);
    ui_->ReplaceText->setValidator(encodable);
    connect(ui_->FindButton, &QPushButton::clicked, this, &TReplaceDialog::Find);
    connect(ui_->ReplaceButton, &QPushButton::clicked, this, &TReplaceDialog::Replace);
    connect(ui_->ReplaceAllButton, &QPushButton::clicked, this, &TReplaceDialog::ReplaceAll);
    ConnectHandler(ui_->CancelButton, &QPushButton::clicked, this, &TReplaceDialog::close);
}

TReplaceDialog::~TReplaceDialog() = default;

QString TReplaceDialog::FindText() const
{
    return ui_->FindText->text();
}

void TReplaceDialog::SetFindText(const QString& text)
{
    ui_->FindText->setText(text);
}

QString TReplaceDialog::ReplaceText() const
{
    return ui_->ReplaceText->text();
}

void TReplaceDialog::SetReplaceText(const QString& text)
{
    ui_->ReplaceText->setText(text);
}

bool TReplaceDialog::WholeWord() const
{
    return ui_->WholeWord->isChecked();
}

void TReplaceDialog::SetWholeWord(bool on)
{
    ui_->WholeWord->setChecked(on);
}

bool TReplaceDialog::MatchCase() const
{
    return ui_->MatchCase->isChecked();
}

void TReplaceDialog::SetMatchCase(bool on)
{
    ui_->MatchCase->setChecked(on);
}

void TReplaceDialog::Execute()
{
    show();
    raise();
    activateWindow();
}
