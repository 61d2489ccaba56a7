// The rules about another program's changes, driven by plain calls without a window or an event
// loop: each case is a script of what happens, and the log of what the user was asked.

#include "document/Document.h"
#include "document/OtherProgramChanges.h"
#include "support/FileBytes.h"
#include "support/OtherProgram.h"
#include "support/ScriptedPlatform.h"
#include "support/TemporaryFolderTest.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

const std::string FirstBytes = "\xCF\xF3\xED\xEA\xF2 1\t512,30\r\n";
const std::string SecondLine = "\xD2\x32\t600,00\r\n";

// The answer to a question: the first button (reread, overwrite) or the second (keep), and what
// happens while the question is open.
struct Answer {
    int button;
    const char* meanwhile = "";
};
constexpr int First = 0;
constexpr int Keep = 1;

// Logs each question by its first button, answers from the script, and lets the steps of the
// answer happen while the question is open, as the events that a question serves let them.
class TRulesPlatform : public TScriptedPlatform {
public:
    std::function<void(const std::string&)> log;
    std::function<void(const std::string&)> run;
    std::deque<Answer> answers;

    int AskChoice(QWidget*, const TChoiceBox& box) override
    {
        const QString first = box.Buttons.value(0);
        log(first == QStringLiteral("&Перечитать")                     ? "reread?"
            : first == QStringLiteral("&Перечитать и потерять правки") ? "reread losing edits?"
            : first == QStringLiteral("&Перезаписать")                 ? "overwrite?"
                                                                       : "unknown question");
        if (answers.empty()) {
            ADD_FAILURE() << "a question the script did not expect: " << box.Text.toStdString();
            return box.Escape;
        }
        const Answer answer = answers.front();
        answers.pop_front();
        run(answer.meanwhile);
        return answer.button;
    }

    TMessageAnswer MessageBox(QWidget*, const QString&, const QString&, TMessageButtons, TMessageIcon) override
    {
        log("gone");
        return TMessageAnswer::Ok;
    }
};

struct RulesRow {
    const char* name;
    // Steps, separated by spaces:
    //   active, leave   the window is activated, or left for another;
    //   write, remove   another program appends to the file, or removes it;
    //   touch           the watch tells that something happened;
    //   turn            the event loop turns: what was put off runs (logged "turn");
    //   edit            the user types;
    //   save            Save, which asks before writing over a changed file (logged "saved");
    //   open            the window reads the file again, as Open does;
    //   [ and ]         a reading or writing of the file begins, and ends (a progress window);
    //   modified?       logs whether the document counts as changed.
    const char* steps;
    std::vector<Answer> answers;
    std::vector<std::string> expected;
};

void PrintTo(const RulesRow& row, std::ostream* out)
{
    *out << row.steps;
}

class OtherProgramRulesTest : public TemporaryFolderTest, public ::testing::WithParamInterface<RulesRow> {
protected:
    void SetUp() override
    {
        TemporaryFolderTest::SetUp();
        path = Path(QStringLiteral("участок.txt"));
        WriteBytes(path, FirstBytes);
        ASSERT_TRUE(document.Open(path));
        platform.log = [this](const std::string& entry) { log.push_back(entry); };
        platform.run = [this](const std::string& steps) { Run(steps); };
        changes.Reread = [this] {
            log.push_back("reread");
            Open();
        };
    }

    void Open()
    {
        const auto work = changes.Working();
        ASSERT_TRUE(document.Open(path));
    }

    void Run(const std::string& steps)
    {
        std::istringstream words(steps);
        for (std::string step; words >> step;) {
            if (step == "active")
                changes.Activated();
            else if (step == "leave")
                changes.Deactivated();
            else if (step == "write")
                AppendBytes(path, SecondLine);
            else if (step == "remove")
                RemoveFile(path);
            else if (step == "touch")
                changes.Touched();
            else if (step == "turn")
                Turn();
            else if (step == "edit")
                document.AppendLine(QStringLiteral("Т3"));
            else if (step == "save")
                Save();
            else if (step == "open")
                Open();
            else if (step == "[")
                work.emplace_back(changes);
            else if (step == "]")
                work.pop_back();
            else if (step == "modified?")
                log.push_back(document.Modified() ? "modified" : "unmodified");
            else
                ADD_FAILURE() << "no such step: " << step;
        }
    }

    void Turn()
    {
        log.push_back("turn");
        while (!posted.empty()) {
            const std::function<void()> next = posted.front();
            posted.pop_front();
            next();
        }
    }

    void Save()
    {
        const auto working = changes.Working();
        if (!changes.MayOverwrite(path))
            return;
        document.SaveAs(path);
        log.push_back("saved");
    }

    QString path;
    TDocument document;
    TRulesPlatform platform;
    std::deque<std::function<void()>> posted;
    TOtherProgramChanges changes{document, platform, nullptr, QStringLiteral("Марвольт"),
                                 [this](std::function<void()> later) { posted.push_back(std::move(later)); }};
    std::deque<TOtherProgramChanges::TWork> work;
    std::vector<std::string> log;
};

TEST_P(OtherProgramRulesTest, AsksWhatTheRulesSay)
{
    const RulesRow& row = GetParam();
    platform.answers.assign(row.answers.begin(), row.answers.end());
    Run(row.steps);
    EXPECT_EQ(log, row.expected);
    EXPECT_TRUE(platform.answers.empty()) << "answers left over";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OtherProgramRulesTest,
    ::testing::Values(
        // ---- When and what it asks
        RulesRow{"AnActiveWindowAsksWhenTheWatchTells", "active write touch", {{Keep}}, {"reread?"}},
        RulesRow{"AnInactiveWindowAsksOnceActivated", "write touch touch active", {{Keep}}, {"reread?"}},
        RulesRow{"OneChangeIsAskedAboutOnce", "active write touch touch leave active", {{Keep}}, {"reread?"}},
        RulesRow{"RereadTakesTheFileIn", "active write touch touch", {{First}}, {"reread?", "reread"}},
        RulesRow{"UnsavedEditsAreNamedInTheQuestion", "edit active write touch modified?", {{Keep}},
                 {"reread losing edits?", "modified"}},
        RulesRow{"ItsOwnSavesAreNeverAskedAbout", "active edit save touch turn", {}, {"saved", "turn"}},
        RulesRow{"AGoneFileIsToldOnceAndTheTextCountsAsChanged", "active remove touch touch modified?", {},
                 {"gone", "modified"}},
        RulesRow{"ANewChangeAfterAnAnswerIsAskedAboutAgain", "active write touch leave write active", {{Keep}, {Keep}},
                 {"reread?", "reread?"}},
        // ---- After the user kept the text
        RulesRow{"ASecondChangeWhileActiveWaitsForTheNextReturn", "edit active write touch write touch leave active",
                 {{Keep}, {Keep}}, {"reread losing edits?", "reread losing edits?"}},
        RulesRow{"LeavingForTheWindowsOwnWorkDoesNotCount", "active write touch [ leave active ] write touch turn",
                 {{Keep}}, {"reread?", "turn"}},
        RulesRow{"SaveAsksBeforeWritingOverAKeptChange", "edit active write touch save", {{Keep}, {First}},
                 {"reread losing edits?", "overwrite?", "saved"}},
        RulesRow{"SaveWritesNothingWhenTheUserKeepsTheFile", "edit active write touch save modified?",
                 {{Keep}, {Keep}}, {"reread losing edits?", "overwrite?", "modified"}},
        RulesRow{"ReadingTheFileAgainStartsAfresh", "active write touch open write touch", {{Keep}, {Keep}},
                 {"reread?", "reread?"}},
        RulesRow{"SavingStartsAfresh", "active write touch save write touch", {{Keep}, {First}, {Keep}},
                 {"reread?", "overwrite?", "saved", "reread?"}},
        // ---- Changes while the file is read, written or asked about
        RulesRow{"AChangeDuringAProgressWindowIsAskedAboutOnceItIsDone", "active [ write touch touch ] turn", {{Keep}},
                 {"turn", "reread?"}},
        RulesRow{"AChangeDuringItsOwnSaveIsAskedAboutAfterwards", "active edit [ save write touch ] turn", {{Keep}},
                 {"saved", "turn", "reread?"}},
        RulesRow{"AChangeWhileAskedIsTakenInByTheReread", "active write touch turn", {{First, "write touch"}},
                 {"reread?", "reread", "turn"}},
        RulesRow{"AChangeWhileAskedWaitsWhenTheTextIsKept", "active write touch turn leave active",
                 {{Keep, "write touch"}, {Keep}}, {"reread?", "turn", "reread?"}},
        RulesRow{"ANestedReadingPutsTheCheckOffUntilTheOutermostEnds", "active [ [ write touch ] turn ] turn",
                 {{Keep}}, {"turn", "turn", "reread?"}},
        RulesRow{"AWindowLeftMeanwhileAsksOnceActivated", "active [ leave write touch ] turn active", {{Keep}},
                 {"turn", "reread?"}}),
    [](const ::testing::TestParamInfo<RulesRow>& info) { return std::string(info.param.name); });

}  // namespace
