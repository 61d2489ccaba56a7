#include "core/TextSearch.h"
#include "core/Utf8.h"
#include "document/Document.h"
#include "widgets/RichEdit.h"

#include <gtest/gtest.h>

#include <random>

namespace {

// Our find replaces Scintilla's search over the same buffer; where Scintilla's
// rules are defined the same way, both must give the same positions.
class FindDifferentialTest : public ::testing::Test {
protected:
    long ScintillaFind(std::size_t start, const std::string& what, bool wholeWord, bool matchCase)
    {
        const long length = editor.SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
        editor.SendScintilla(QsciScintillaBase::SCI_SETTARGETRANGE, static_cast<unsigned long>(start), length);
        editor.SendScintilla(QsciScintillaBase::SCI_SETSEARCHFLAGS,
                             (wholeWord ? QsciScintillaBase::SCFIND_WHOLEWORD : 0) |
                                 (matchCase ? QsciScintillaBase::SCFIND_MATCHCASE : 0));
        return editor.SendScintilla(QsciScintillaBase::SCI_SEARCHINTARGET, static_cast<uintptr_t>(what.size()),
                                    what.c_str());
    }

    static std::string Pick(std::mt19937& random, const std::vector<std::string>& alphabet, int count)
    {
        std::string text;
        for (int i = 0; i < count; ++i)
            text += alphabet[random() % alphabet.size()];
        return text;
    }

    TRichEdit editor;
};

TEST_F(FindDifferentialTest, GivesScintillasPositionsOnRandomDocuments)
{
    // Word characters on both sides: letters, digits, '_'; U+0098 only where words do not matter,
    // since Scintilla counts every non-ASCII character as part of a word.
    const std::vector<std::string> words = {"a", "b", "A", "B", "1", "_", "п", "П", "ё", "Ё"};
    const std::vector<std::string> separators = {" ", "\t", "\r\n", ".", ","};
    const std::vector<std::string> latin = {"a", "b", "A", "B", "1"};
    std::mt19937 random(20261216);
    int found = 0;
    for (int document = 0; document < 300; ++document) {
        const bool wholeWord = document % 2 == 1;
        std::vector<std::string> alphabet = words;
        alphabet.insert(alphabet.end(), separators.begin(), separators.end());
        if (!wholeWord)
            alphabet.push_back("\u0098");
        const std::string text = Pick(random, alphabet, 40 + static_cast<int>(random() % 60));
        editor.setText(QString::fromStdString(text));
        for (int search = 0; search < 20; ++search) {
            const bool matchCase = random() % 2 == 0;
            // Scintilla folds only ASCII letters, so without case the find text is Latin.
            const std::string what = Pick(random, matchCase ? words : latin, 1 + static_cast<int>(random() % 3));
            const auto view = editor.Document().Text();
            std::size_t start = random() % (view.size() + 1);
            while (start < view.size() && IsContinuationByte(static_cast<unsigned char>(view[start])))
                --start;
            SCOPED_TRACE(text + " | " + what + " from " + std::to_string(start));
            const std::ptrdiff_t ours = FindForward(view, start, what, wholeWord, matchCase);
            EXPECT_EQ(ours, ScintillaFind(start, what, wholeWord, matchCase));
            found += ours >= 0;
        }
    }
    // The documents must give finds as well as misses, or they compare little.
    EXPECT_GT(found, 1000);
    EXPECT_LT(found, 5000);
}

}  // namespace
