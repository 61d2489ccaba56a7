#pragma once

#include "core/LineBreaks.h"
#include "core/TextEncoding.h"

#include <QObject>

class QMenu;
class TDocument;

// The items of the encoding menu: reopen the file in an encoding, the encoding the next save
// writes, and the style of the line breaks. Each menu offers every choice; the choices that
// hold for the document are checked, and reopening needs a file, whenever the menu opens.
class TEncodingMenu : public QObject {
    Q_OBJECT

public:
    TEncodingMenu(QMenu* menu, QMenu* reopen, QMenu* save, QMenu* lineBreaks, const TDocument& document);

signals:
    void ReopenChosen(TEncoding encoding);
    void SaveEncodingChosen(const TFileEncoding& encoding);
    void LineBreakChosen(TLineBreak style);

private:
    void Refresh();

    const TDocument& document_;
    QMenu* reopen_;
    QMenu* save_;
    QMenu* lineBreaks_;
};

// What the status bar says of the document's file: "Windows-1251  CR LF", and of line breaks
// of more than one style, which a save keeps, "Windows-1251  CR LF, смешанные".
QString FileFormatText(const TFileEncoding& encoding, TLineBreak lineBreak, bool lineBreaksMixed = false);
