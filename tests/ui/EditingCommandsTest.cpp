/*
 * Checks the editing commands of the main window: the time-and-date line, word wrap, the font
 * dialog, the clipboard commands and the editor's context menu. Tests load a text, run commands by
 * their action names and compare the text, the modified flag and, where it matters, the clipboard.
 * Time, date and font choices come from platform, so expected values can be built from the same
 * data. Load must come before the commands, because it resets the modified flag that many tests
 * check.
 */
#include "platform/RegionalSettings.h"
#include "support/MainWindowFixture.h"
#include "widgets/EditorContextMenu.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>

namespace {

class EditingCommandsTest : public MainWindowFixture {
protected:
    // Builds the expected line from the scripted time and date directly, so calling it adds
    // nothing to platform->events.
    QString Line() const { return FormatLongTime(platform->time) + u' ' + FormatShortDate(platform->date); }

    void Load(const QString& text)
    {
        window->MainMemo->setText(text);
        // Cleared after setText, so that a set flag later on can only come from the commands under
        // test.
        window->MainDocument->SetModified(false);
    }

    // Compared with a Scintilla position, which counts bytes of the document and not characters;
    // this matters for the Cyrillic row.
    std::size_t Length() const { return window->MainDocument->Text().size(); }
};

// Where the time-and-date line goes, whatever the caret and selection.
struct DateLineCase {
    const char* name;
    const char* before;
    int presses;
    const char* after;  // L stands for the line
};

class DateLineTest : public EditingCommandsTest, public ::testing::WithParamInterface<DateLineCase> {};

TEST_P(DateLineTest, AppendsTheLineAtTheEnd)
{
    const DateLineCase& row = GetParam();
    Load(QString::fromUtf8(row.before));
    // Selects two characters in the first line; the command must neither replace them nor insert
    // at the caret.
    window->MainMemo->setSelection(0, 1, 0, 3);
    for (int press = 0; press < row.presses; ++press)
        Run("EditData");
    QString expected = QString::fromUtf8(row.after);
    // Replaces each capital L, so the texts in the table must not contain that letter for anything
    // else.
    expected.replace(u'L', Line());
    EXPECT_EQ(Text(), expected);
    EXPECT_FALSE(window->MainMemo->hasSelectedText());
    EXPECT_EQ(static_cast<std::size_t>(window->MainMemo->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS)), Length());
    EXPECT_TRUE(Modified());
}

// An empty text or one ending in a line break gets the line plus a break; otherwise a break goes
// first and none follows. So abc gives abc, break, L, which again ends without a break, and the
// second press repeats the same pattern.
INSTANTIATE_TEST_SUITE_P(
    Documents, DateLineTest,
    ::testing::Values(DateLineCase{"Empty", "", 1, "L\r\n"},
                      DateLineCase{"EndsWithLineBreak", "abc\r\n", 1, "abc\r\nL\r\n"},
                      DateLineCase{"LastLineHoldsText", "abc", 1, "abc\r\nL"},
                      DateLineCase{"TwiceAfterLineBreak", "abc\r\n", 2, "abc\r\nL\r\nL\r\n"},
                      DateLineCase{"TwiceAfterText", "abc", 2, "abc\r\nL\r\nL"},
                      DateLineCase{"SelectionInTheMiddle", "пункт 1\r\nпункт 2", 1, "пункт 1\r\nпункт 2\r\nL"}),
    [](const ::testing::TestParamInfo<DateLineCase>& info) { return std::string(info.param.name); });

TEST_F(EditingCommandsTest, DateLineReadsTheTimeFirstAndCannotBeUndone)
{
    Load(QStringLiteral("abc\r\n"));
    Type(QStringLiteral("x"));
    Run("EditData");
    // Undo passes over the date line and takes back the typed x, so the expected text has the line
    // but no x.
    Run("EditUndo");
    EXPECT_EQ(Text(), QStringLiteral("abc\r\n") + Line() + QStringLiteral("\r\n"));
    EXPECT_TRUE(Modified());
    EXPECT_EQ(platform->events, (QStringList{"time", "date"}));
}

TEST_F(EditingCommandsTest, TimeAndDateFollowTheRegionalFormats)
{
    const std::tuple<const char*, const char*, const char*> cases[] = {
        {"ru_RU", "09:05:07", "11.04.2003"},
        {"en_US", "9:05:07 AM", "4/11/03"},
        {"de_DE", "09:05:07", "11.04.03"},
    };
    for (const auto& [locale, time, date] : cases) {
        const QLocale regional{QString::fromLatin1(locale)};
        EXPECT_EQ(regional.toString(QTime(9, 5, 7), TimeFormatWithoutZone(regional.timeFormat(QLocale::LongFormat))),
                  QString::fromUtf8(time))
            << locale;
        EXPECT_EQ(regional.toString(QDate(2003, 4, 11), regional.dateFormat(QLocale::ShortFormat)),
                  QString::fromUtf8(date))
            << locale;
    }
    // The zone mark goes together with the space beside it, at either end of the format. The t
    // inside the quoted 'at' is literal text and must stay.
    EXPECT_EQ(TimeFormatWithoutZone(QStringLiteral("t h:mm:ss")), QStringLiteral("h:mm:ss"));
    EXPECT_EQ(TimeFormatWithoutZone(QStringLiteral("HH:mm:ss 'at' tttt")), QStringLiteral("HH:mm:ss 'at'"));
}

TEST_F(EditingCommandsTest, WordWrapFlipsAndKeepsTextAndFlag)
{
    Load(QStringLiteral("длинная строка"));
    // Wrap is off at the start, so the first run turns it on and the second turns it off again.
    for (bool expected : {true, false}) {
        Run("EditPerenos");
        EXPECT_EQ(Action("EditPerenos")->isChecked(), expected);
        EXPECT_EQ(window->MainMemo->WordWrap(), expected);
        EXPECT_EQ(Text(), QStringLiteral("длинная строка"));
        EXPECT_FALSE(Modified());
    }
}

TEST_F(EditingCommandsTest, FontDialogSetsTheWholeFontOnOkAndKeepsItsOwn)
{
    // A copy, so it still holds the first settings after the dialog's own have changed.
    const TFontDialog start = window->MainFontDialog;
    EXPECT_EQ(start.Font.family(), QStringLiteral("Times New Roman"));
    EXPECT_EQ(start.Font.pointSize(), 12);

    platform->fontAnswers = {std::nullopt};
    Run("EditFont");
    EXPECT_EQ(window->MainMemo->font(), start.Font);

    QFont chosen(QStringLiteral("Liberation Sans"), 14);
    chosen.setBold(true);
    // The first answer is Ok with a new font, the second a cancel that only serves to record what
    // the dialog proposes next.
    platform->fontAnswers = {TFontDialog{chosen, QColor(Qt::red)}, std::nullopt};
    Run("EditFont");
    Run("FileCreate");
    Run("EditFont");

    ASSERT_EQ(platform->fontProposals.size(), 3u);
    EXPECT_EQ(platform->fontProposals[1].Font, start.Font);
    // The choice also survives the FileCreate run in between. Entry 1 above still has the start
    // font, because it was recorded before the choice was accepted.
    EXPECT_EQ(platform->fontProposals[2].Font, chosen);
    EXPECT_EQ(platform->fontProposals[2].Color, QColor(Qt::red));
    EXPECT_EQ(window->MainMemo->font().family(), QStringLiteral("Liberation Sans"));
    EXPECT_TRUE(window->MainMemo->font().bold());
    // The suffix in 0UL picks the integer overload; a plain 0 could also be taken as a null
    // pointer.
    const long fore = window->MainMemo->SendScintilla(QsciScintillaBase::SCI_STYLEGETFORE, 0UL);
    EXPECT_EQ(fore & 0xFFFFFF, 0x0000FF) << "Scintilla colours are BGR";
}

TEST_F(EditingCommandsTest, ClipboardCommandsWithNothingSelectedChangeNothing)
{
    Load(QStringLiteral("пункт"));
    QGuiApplication::clipboard()->setText(QStringLiteral("буфер"));
    // Cut and Copy without a selection must not empty the clipboard, and Undo right after a load
    // has nothing to take back.
    for (const char* command : {"EditCut", "EditCopy", "EditDel", "EditUndo"})
        Run(command);
    EXPECT_EQ(Text(), QStringLiteral("пункт"));
    EXPECT_FALSE(Modified());
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("буфер"));
}

TEST_F(EditingCommandsTest, ClipboardCommandsActOnTheSelection)
{
    Load(QStringLiteral("пункт 12"));
    window->MainMemo->setSelection(0, 0, 0, 5);
    Run("EditCopy");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("пункт"));
    Run("EditCut");
    EXPECT_EQ(Text(), QStringLiteral(" 12"));
    Run("EditPaste");
    Run("EditPaste");
    EXPECT_EQ(Text(), QStringLiteral("пунктпункт 12"));
    Run("SelectAll");
    Run("EditDel");
    EXPECT_TRUE(Text().isEmpty());
    Run("EditUndo");
    // One Undo restores the whole deleted text, so the deletion of the selection counts as a
    // single step.
    EXPECT_EQ(Text(), QStringLiteral("пунктпункт 12"));
    EXPECT_TRUE(Modified());
}

}  // namespace

namespace {

TEST_F(EditingCommandsTest, ContextMenuOffersTheEditMenusCommandsAsTheyApply)
{
    Load(QStringLiteral("пункт 12"));
    window->MainMemo->setSelection(0, 0, 0, 5);
    auto* attached = window->MainMemo->findChild<TEditorContextMenu*>();
    ASSERT_NE(attached, nullptr);
    // The caller owns the menu that CreateMenu returns, so it is held in a unique_ptr.
    std::unique_ptr<QMenu> menu(attached->CreateMenu());
    QStringList items;
    // An action without a shortcut would end in a space; trimmed() removes it, as for &Удалить.
    for (QAction* action : menu->actions())
        items << (action->isSeparator() ? QStringLiteral("-")
                                        : (action->text() + u' ' + action->shortcut().toString()).trimmed());
    EXPECT_EQ(items, (QStringList{"&Отменить Ctrl+Z", "-", "&Вырезать Ctrl+X", "&Копировать Ctrl+C",
                                  "&Вставить Ctrl+V", "&Удалить", "-", "Выделить всё"}));
    EXPECT_FALSE(menu->actions()[0]->isEnabled()) << "nothing to undo after a load";
    EXPECT_TRUE(Action("EditUndo")->isEnabled()) << "the menu's own command stays enabled";
    // Entry 2 is Cut, since the separator after Undo takes index 1.
    menu->actions()[2]->trigger();
    EXPECT_EQ(Text(), QStringLiteral(" 12"));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("пункт"));
    EXPECT_TRUE(Modified());
}

}  // namespace
