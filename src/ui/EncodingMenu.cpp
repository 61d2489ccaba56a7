/*
 * Fills the reopen, save and line break menus once and turns each choice into a signal; the
 * document itself is only read here. The lists that fill the save and line break menus are walked
 * again whenever the parent menu opens, and an item is matched to its entry by position alone. So
 * these two menus must hold just the items added here, in the order of their lists.
 */
#include "ui/EncodingMenu.h"

#include "document/Document.h"

#include <QActionGroup>
#include <QMenu>

#include <vector>

namespace {

QString Name(TEncoding encoding)
{
    return QString::fromUtf8(EncodingName(encoding));
}

QString EncodingText(const TFileEncoding& encoding)
{
    // UTF-16 is always written with its mark, without which it could not be read back.
    return encoding.byteOrderMark && encoding.encoding == TEncoding::Utf8 ? QStringLiteral("UTF-8 с BOM")
                                                                          : Name(encoding.encoding);
}

// The encodings a save can write: UTF-8 with and without its mark, UTF-16 with it.
std::vector<TFileEncoding> SaveEncodings()
{
    // UTF-8 goes in twice, as {Utf8, false} and then {Utf8, true}; UTF-16 goes in once with true,
    // the rest once with false. The order must be the same on every call, since Refresh pairs it
    // with the menu.
    std::vector<TFileEncoding> encodings;
    for (const TEncoding encoding : Encodings) {
        const bool marked = encoding == TEncoding::Utf16LE || encoding == TEncoding::Utf16BE;
        encodings.push_back({encoding, marked});
        if (encoding == TEncoding::Utf8)
            encodings.push_back({encoding, true});
    }
    return encodings;
}

const std::pair<TLineBreak, const char*> LineBreakItems[] = {
    {TLineBreak::CrLf, "Windows (CR LF)"},
    {TLineBreak::Lf, "Unix (LF)"},
    {TLineBreak::Cr, "Mac (CR)"},
};

// A QActionGroup is exclusive by default, so checking one item unchecks the one before.
QAction* AddChoice(QMenu* menu, const QString& text, QActionGroup* group)
{
    QAction* action = menu->addAction(text);
    action->setCheckable(true);
    group->addAction(action);
    return action;
}

}  // namespace

TEncodingMenu::TEncodingMenu(QMenu* menu, QMenu* reopen, QMenu* save, QMenu* lineBreaks, const TDocument& document)
    : QObject(menu), document_(document), reopen_(reopen), save_(save), lineBreaks_(lineBreaks)
{
    // The encoding is captured by value, as the loop variable is gone by the time an item is
    // clicked.
    for (const TEncoding encoding : Encodings)
        connect(reopen->addAction(Name(encoding)), &QAction::triggered, this, [this, encoding] { emit ReopenChosen(encoding); });
    auto* saveGroup = new QActionGroup(save);
    for (const TFileEncoding& encoding : SaveEncodings()) {
        QAction* action = AddChoice(save, EncodingText(encoding), saveGroup);
        connect(action, &QAction::triggered, this, [this, encoding] { emit SaveEncodingChosen(encoding); });
    }
    auto* lineBreakGroup = new QActionGroup(lineBreaks);
    for (const auto& [style, text] : LineBreakItems) {
        QAction* action = AddChoice(lineBreaks, QString::fromUtf8(text), lineBreakGroup);
        connect(action, &QAction::triggered, this, [this, style] { emit LineBreakChosen(style); });
    }
    connect(menu, &QMenu::aboutToShow, this, &TEncodingMenu::Refresh);
}

void TEncodingMenu::Refresh()
{
    // An untitled document has an empty name, and so nothing to read again.
    reopen_->setEnabled(!document_.FileName().isEmpty());
    const QList<QAction*> saveItems = save_->actions();
    const std::vector<TFileEncoding> encodings = SaveEncodings();
    // Checking an item from code emits toggled but not triggered, so this sends no choice back to
    // the document.
    for (std::size_t i = 0; i < encodings.size(); ++i)
        saveItems[static_cast<qsizetype>(i)]->setChecked(encodings[i] == document_.Encoding());
    const QList<QAction*> lineBreakItems = lineBreaks_->actions();
    // For a document with TLineBreak::Lf, item 1, "Unix (LF)", is checked and items 0 and 2 are
    // cleared.
    for (std::size_t i = 0; i < std::size(LineBreakItems); ++i)
        lineBreakItems[static_cast<qsizetype>(i)]->setChecked(LineBreakItems[i].first == document_.LineBreak());
}

QString FileFormatText(const TFileEncoding& encoding, TLineBreak lineBreak, bool lineBreaksMixed)
{
    return EncodingText(encoding) + QStringLiteral("  ") + QString::fromUtf8(LineBreakName(lineBreak)) +
        (lineBreaksMixed ? QStringLiteral(", смешанные") : QString());
}
