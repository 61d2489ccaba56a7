#pragma once

#include <QDialog>

class QCheckBox;
class QLineEdit;

// What the find and replace dialogs share: the find text, whole word and match case,
// read and set through the fields of the dialog's own form. Closing hides the dialog;
// it keeps its texts and options for the next search and the next opening.
class TSearchDialog : public QDialog {
    Q_OBJECT

public:
    QString FindText() const;
    void SetFindText(const QString& text);
    bool WholeWord() const;
    void SetWholeWord(bool on);
    bool MatchCase() const;
    void SetMatchCase(bool on);

    // Shows the dialog, or brings it to the front when it is already open.
    void Execute();

protected:
    explicit TSearchDialog(QWidget* owner);
    // The form's fields, once the form is set up.
    void BindSearchFields(QLineEdit* findText, QCheckBox* wholeWord, QCheckBox* matchCase);

private:
    QLineEdit* findText_ = nullptr;
    QCheckBox* wholeWord_ = nullptr;
    QCheckBox* matchCase_ = nullptr;
};
