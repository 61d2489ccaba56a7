/*
 * Reads and writes the search settings straight through the widgets of the derived dialog's form,
 * keeping no copy. The derived constructor must call BindSearchFields before any getter or setter
 * runs.
 */
#include "ui/SearchDialog.h"

#include <QCheckBox>
#include <QLineEdit>

TSearchDialog::TSearchDialog(QWidget* owner) : QDialog(owner)
{
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
}

void TSearchDialog::BindSearchFields(QLineEdit* findText, QCheckBox* wholeWord, QCheckBox* matchCase)
{
    findText_ = findText;
    wholeWord_ = wholeWord;
    matchCase_ = matchCase;
}

QString TSearchDialog::FindText() const
{
    return findText_->text();
}

void TSearchDialog::SetFindText(const QString& text)
{
    findText_->setText(text);
}

bool TSearchDialog::WholeWord() const
{
    return wholeWord_->isChecked();
}

void TSearchDialog::SetWholeWord(bool on)
{
    wholeWord_->setChecked(on);
}

bool TSearchDialog::MatchCase() const
{
    return matchCase_->isChecked();
}

void TSearchDialog::SetMatchCase(bool on)
{
    matchCase_->setChecked(on);
}

void TSearchDialog::Execute()
{
    show();
    // For a dialog already visible show changes nothing, so these two calls bring it forward.
    raise();
    activateWindow();
}
