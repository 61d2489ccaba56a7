#pragma once

#include <Qsci/qsciscintilla.h>

class QString;

// The document editor: plain text only, its text in UTF-8 with CR LF line
// breaks, holding only characters that a Windows-1251 document can store.
// The window reaches the text only through the operations below.
class TRichEdit : public QsciScintilla {
    Q_OBJECT

public:
    explicit TRichEdit(QWidget* parent = nullptr);

    // Empties the text; the modified flag and the undo history go with it.
    void Clear();
    bool Modified() const;
    void ClearModified();

    // Replaces the whole text with the file's; the file is read first, so a
    // file that cannot be opened leaves the editor untouched.
    void LoadFromFile(const QString& path);
    void SaveToFile(const QString& path) const;

    // The whole text as UTF-8, without a copy; valid until the next edit.
    std::string_view TextView() const;

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    QByteArray fromMimeData(const QMimeData* source, bool& rectangular) const override;
};
