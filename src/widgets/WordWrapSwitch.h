#pragma once

#include <QObject>

class QsciScintillaBase;

// The editor's word wrap. Scintilla's own wrapping lays out every line of the document
// first, a minute and more for a large one, even when no line needs it; so it is switched
// on only once a line shown in the window is too wide for it. Until then the window shows
// exactly what wrapping would show.
class TWordWrapSwitch : public QObject {
public:
    explicit TWordWrapSwitch(QsciScintillaBase* editor);

    // Word wrap as set.
    bool On() const { return on_; }
    void Set(bool on);
    // Back to no wrapping by Scintilla, for a new document or a new setting.
    void Reset();

private:
    void WrapWhenAShownLineIsTooWide();
    bool AShownLineIsTooWide() const;

    QsciScintillaBase* editor_;
    bool on_ = false;
};
