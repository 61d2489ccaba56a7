#pragma once

#include "ui/SearchDialog.h"

#include <memory>

namespace Ui {
class TFindDialog;
}

// A standard forward-only find dialog: the find text, whole word and match
// case, the direction shown as Down.
class TFindDialog : public TSearchDialog {
    Q_OBJECT

public:
    explicit TFindDialog(QWidget* owner);
    ~TFindDialog() override;

signals:
    // The user asked to find the next occurrence.
    void Find();

private:
    void FindButtonClick();

    std::unique_ptr<Ui::TFindDialog> ui_;
};
