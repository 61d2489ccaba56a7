#include "core/Utf8.h"

#include <Qsci/qsciscintillabase.h>

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

// Where each line starts: after an LF, after a CR that no LF follows, and at 0.
std::vector<long> LineStartsOf(const std::string& text)
{
    std::vector<long> starts = {0};
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n' || (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n')))
            starts.push_back(static_cast<long>(i + 1));
    }
    return starts;
}

std::vector<long> LineStartsIn(QsciScintillaBase& editor)
{
    std::vector<long> starts;
    const long lines = editor.SendScintilla(QsciScintillaBase::SCI_GETLINECOUNT);
    for (long line = 0; line < lines; ++line)
        starts.push_back(editor.SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, line));
    return starts;
}

std::string TextOf(QsciScintillaBase& editor)
{
    std::string text(static_cast<std::size_t>(editor.SendScintilla(QsciScintillaBase::SCI_GETLENGTH)), '\0');
    editor.SendScintilla(QsciScintillaBase::SCI_GETTEXT, static_cast<unsigned long>(text.size() + 1), text.data());
    return text;
}

// Line breaks of every kind typed, pasted and deleted anywhere, the middle of a CR LF pair
// included: the lines the editor counts are those of its text.
TEST(LineIndex, EveryEditKeepsTheLinesOfTheText)
{
    QsciScintillaBase editor;
    editor.SendScintilla(QsciScintillaBase::SCI_SETCODEPAGE, static_cast<long>(QsciScintillaBase::SC_CP_UTF8));
    const std::string pieces[] = {"\r", "\n", "\r\n", "\r\r\n\n", "\n\r", "Пункт 12", "ab",
                                  "6000000,000\t2000000,000\r\n", std::string(37, 'x') + "\r\n" + std::string(9, 'y')};
    std::mt19937 random(3);
    for (int edit = 0; edit < 2000; ++edit) {
        const std::string text = TextOf(editor);
        auto at = static_cast<long>(random() % (text.size() + 1));
        while (at > 0 && at < static_cast<long>(text.size()) && IsContinuationByte(static_cast<unsigned char>(text[at])))
            --at;
        if (random() % 4 == 0 && !text.empty()) {
            long end = std::min<long>(static_cast<long>(text.size()), at + static_cast<long>(random() % 12));
            while (end < static_cast<long>(text.size()) && IsContinuationByte(static_cast<unsigned char>(text[end])))
                ++end;
            editor.SendScintilla(QsciScintillaBase::SCI_DELETERANGE, static_cast<unsigned long>(at), end - at);
        } else {
            const std::string& piece = pieces[random() % std::size(pieces)];
            editor.SendScintilla(QsciScintillaBase::SCI_INSERTTEXT, static_cast<unsigned long>(at), piece.c_str());
        }
        const std::string now = TextOf(editor);
        ASSERT_EQ(LineStartsIn(editor), LineStartsOf(now)) << "after edit " << edit;
    }
}

// A text of many lines inserted at once, at the start, the end, inside a CR LF pair and between
// a CR and the LF after it: its line starts reach the index a block at a time.
TEST(LineIndex, ManyLinesInsertedAtOnceKeepTheLinesOfTheText)
{
    std::string many;
    for (int line = 0; line < 1000; ++line)
        many += std::string(static_cast<std::size_t>(line % 7), 'x') + (line % 3 == 0 ? "\r\n" : line % 3 == 1 ? "\n" : "\r");
    const struct {
        const char* name;
        std::string before;
        std::string inserted;
        long at;
    } cases[] = {
        {"into nothing", "", many, 0},
        {"at the start", "a\r\nb", many, 0},
        {"at the end", "a\r\nb", many, 4},
        {"inside a CR LF pair", "a\r\nb", many, 2},
        {"starting with an LF after a CR", "a\r\nb", "\n" + many, 2},
        {"ending with a CR before an LF", "a\r\nb", many + "\r", 2},
        {"into a text of many lines", many, many, 1500},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QsciScintillaBase editor;
        editor.SendScintilla(QsciScintillaBase::SCI_SETTEXT, c.before.c_str());
        editor.SendScintilla(QsciScintillaBase::SCI_INSERTTEXT, static_cast<unsigned long>(c.at), c.inserted.c_str());
        const std::string text = TextOf(editor);
        ASSERT_EQ(text, c.before.substr(0, c.at) + c.inserted + c.before.substr(c.at));
        EXPECT_EQ(LineStartsIn(editor), LineStartsOf(text));
    }
}

}  // namespace
