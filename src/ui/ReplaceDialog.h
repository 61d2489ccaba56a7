#pragma once

#include "ui/SearchDialog.h"

#include <memory>

namespace Ui {
class TReplaceDialog;
}

// The replace dialog, in the style of the find dialog: the find text and its replacement,
// whole word and match case, and a button for each step.
class TReplaceDialog : public TSearchDialog {
    Q_OBJECT

public:
    explicit TReplaceDialog(QWidget* owner);
    ~TReplaceDialog() override;

    QString ReplaceText() const;
    void SetReplaceText(const QString& text);

signals:
    // The user asked to find the next occurrence, to replace the selected one, or all of them.
    void Find();
    void Replace();
    void ReplaceAll();

private:
    std::unique_ptr<Ui::TReplaceDialog> ui_;
};
