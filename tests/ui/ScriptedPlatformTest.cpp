/*
 * Tests the scripted platform that answers message boxes, dialogs and progress windows for the
 * window tests. A window that a test did not script, an answer that does not fit and an answer
 * left unused must each fail that test. As such failures are what is wanted here, FailuresOf runs
 * the work with Google Test's reporting intercepted, and FailedWith compares the caught messages,
 * in order, with the expected texts.
 */
#include "support/MainWindowFixture.h"

#include <gtest/gtest-spi.h>

#include <functional>
#include <map>

namespace {

// The failures that the work reports, caught so that they do not fail this test.
std::vector<std::string> FailuresOf(const std::function<void()>& work)
{
    ::testing::TestPartResultArray results;
    {
        // Only failures raised on this thread are caught. The inner block ends the interception
        // before the results are read, so later failures count against the test again.
        const ::testing::ScopedFakeTestPartResultReporter reporter(
            ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &results);
        work();
    }
    std::vector<std::string> failures;
    for (int i = 0; i < results.size(); ++i)
        failures.emplace_back(results.GetTestPartResult(i).message());
    return failures;
}

// The failures are, in order, one holding each of the texts.
::testing::AssertionResult FailedWith(const std::vector<std::string>& failures,
                                      std::initializer_list<std::string_view> texts)
{
    std::string shown;
    for (const std::string& failure : failures)
        shown += "\n  " + failure;
    // The count is compared first: it catches surplus failures and keeps the index below valid for
    // both lists. The message shows all the caught failures, since they were not reported
    // themselves.
    if (failures.size() != texts.size())
        return ::testing::AssertionFailure() << failures.size() << " failure(s), not " << texts.size() << ":" << shown;
    for (std::size_t i = 0; i < failures.size(); ++i)
        if (failures[i].find(texts.begin()[i]) == std::string::npos)
            return ::testing::AssertionFailure() << "failure " << i << " lacks '" << texts.begin()[i] << "':" << shown;
    return ::testing::AssertionSuccess();
}

using ScriptedPlatformTest = MainWindowFixture;

TEST_F(ScriptedPlatformTest, ACommandWhosePromptIsNotScriptedFailsItsTestAndKeepsTheText)
{
    // Typing makes the document modified, so FileCreate asks about saving before it would discard
    // the text.
    Type(QStringLiteral("пункт"));
    const auto failures = FailuresOf([this] { Run("FileCreate"); });
    EXPECT_TRUE(FailedWith(failures, {"a message box the test did not expect: Сохранить изменения в текущем файле"}));
    // Taken as Cancel: nothing is discarded.
    EXPECT_EQ(Text(), QStringLiteral("пункт"));
    EXPECT_TRUE(Modified());
}

// Each kind of window that the test did not script, met by a command.
struct Unexpected {
    const char* name;
    const char* command;
    const char* failure;
};

class UnexpectedWindowTest : public ScriptedPlatformTest, public ::testing::WithParamInterface<Unexpected> {};

TEST_P(UnexpectedWindowTest, FailsTheTestThatMetIt)
{
    const Unexpected& row = GetParam();
    const auto failures = FailuresOf([&] { Run(row.command); });
    EXPECT_TRUE(FailedWith(failures, {row.failure}));
}

// Every row expects exactly one failure, so the command must end at the window that was not
// scripted: FileSaveAs, for one, may not go on to a progress window.
INSTANTIATE_TEST_SUITE_P(
    Windows, UnexpectedWindowTest,
    ::testing::Values(Unexpected{"OpenDialog", "FileOpen", "a file dialog the test did not expect, proposing *.txt"},
                      Unexpected{"SaveDialog", "FileSaveAs",
                                 "a file dialog the test did not expect, proposing Безымянный"},
                      Unexpected{"FontDialog", "EditFont", "a font dialog the test did not expect"},
                      Unexpected{"ErrorBox", "FilePrint",
                                 "a message box the test did not expect: "
                                 "There is no default printer currently selected."}),
    [](const ::testing::TestParamInfo<Unexpected>& info) { return std::string(info.param.name); });

// Unlike a file dialog without an answer, a progress window without a script does not stop the
// command: the failure is reported and the file is still written.
TEST_F(ScriptedPlatformTest, AnUnexpectedProgressWindowFailsTheTestAndTheOperationGoesOn)
{
    const QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.txt"));
    Type(QStringLiteral("пункт"));
    platform->dialogAnswers = {path};
    const auto failures = FailuresOf([this] { Run("FileSaveAs"); });
    EXPECT_TRUE(FailedWith(failures, {"a progress window the test did not expect: Сохранение файла a.txt"}));
    EXPECT_TRUE(QFileInfo(path).isFile());
}

// The error box of FilePrint has no Yes button. The one failure expected is about the answer and
// not about an unexpected box, since an answer was queued.
TEST_F(ScriptedPlatformTest, AnAnswerThatIsNotABoxesButtonFailsTheTest)
{
    platform->boxAnswers = {TMessageAnswer::Yes};
    const auto failures = FailuresOf([this] { Run("FilePrint"); });
    EXPECT_TRUE(FailedWith(failures, {"the scripted answer is not a button of the message box"}));
}

using Box = TScriptedPlatform::Box;

// A kind of box, by the flags of the Windows message box it stands for.
struct BoxKind {
    const char* name;
    unsigned windowsFlags;
    bool (Box::*is)() const;
};

// The only place for the Windows numbers: each kind's flags, taken apart with the values of the
// Windows constants, give a box of that kind and of no other.
TEST(ScriptedBox, EachKindIsTheWindowsMessageBoxItStandsFor)
{
    using enum TMessageButtons;
    using enum TMessageIcon;
    // MB_OK, MB_OKCANCEL, MB_YESNOCANCEL, MB_YESNO; MB_ICONHAND, MB_ICONQUESTION,
    // MB_ICONEXCLAMATION, MB_ICONASTERISK.
    const std::map<unsigned, TMessageButtons> buttonsOf{{0x0, Ok}, {0x1, OkCancel}, {0x3, YesNoCancel}, {0x4, YesNo}};
    const std::map<unsigned, TMessageIcon> iconOf{
        {0x00, None}, {0x10, Error}, {0x20, Question}, {0x30, Warning}, {0x40, Information}};
    // 51 is 0x33: 0x3 gives YesNoCancel and 0x30 gives Warning. 16 is 0x10: 0x0 gives Ok and 0x10
    // gives Error. 0 gives Ok without an icon.
    const BoxKind kinds[] = {
        {"save prompt", 51, &Box::IsSavePrompt},
        {"error box", 16, &Box::IsErrorBox},
        {"plain message", 0, &Box::IsPlainMessage},
    };
    for (const BoxKind& kind : kinds) {
        SCOPED_TRACE(kind.name);
        // at() throws on a flag value that the maps lack, so a wrong number cannot pass as some
        // default kind.
        const Box box{{}, {}, buttonsOf.at(kind.windowsFlags & 0x0F), iconOf.at(kind.windowsFlags & 0xF0)};
        for (const BoxKind& other : kinds)
            EXPECT_EQ((box.*other.is)(), &other == &kind) << other.name;
    }
}

TEST(ScriptedScope, FailsForEveryAnswerLeftAndRestoresWhatTheTestChanged)
{
    const char separator = DecimalSeparator();
    const QString startDir = StartDir;
    QWidget* const mainForm = Application()->MainForm();
    // Declared outside the work, so that it is still alive when the scope puts the former main
    // form back.
    QWidget standIn;
    const auto failures = FailuresOf([separator, &standIn] {
        TScriptedScope scope;
        // Comes before the assignment to StartDir below, as the value to restore is the one from
        // before the change.
        scope.Keep(StartDir);
        scope.platform.boxAnswers = {TMessageAnswer::Yes};
        scope.platform.choiceAnswers = {QStringLiteral("&Перечитать")};
        scope.platform.dialogAnswers = {std::nullopt};
        scope.platform.fontAnswers = {std::nullopt};
        scope.platform.progressAnswers = {std::nullopt};
        StartDir = QStringLiteral("/nowhere");
        // Takes whichever separator is not in use, so that the value really changes and its return
        // can be seen.
        SetDecimalSeparator(separator == ',' ? '.' : ',');
        Application()->SetMainForm(&standIn);
        ASSERT_EQ(&Application()->Platform(), &scope.platform);
        // A failed assertion leaves here; the scope still puts everything back.
        ASSERT_TRUE(false) << "stops the test halfway";
    });
    // The assertion's failure comes first; the other five come when the scope is destroyed on
    // leaving the work, one for each queue with an answer left.
    EXPECT_TRUE(FailedWith(failures, {"stops the test halfway", "1 scripted message box answer(s) left",
                                      "1 scripted choice box answer(s) left", "1 scripted file dialog answer(s) left", "1 scripted font dialog answer(s) left",
                                      "1 scripted progress window(s) left"}));
    EXPECT_EQ(DecimalSeparator(), separator);
    EXPECT_EQ(StartDir, startDir);
    EXPECT_EQ(Application()->MainForm(), mainForm);
    EXPECT_NE(dynamic_cast<TQtPlatform*>(&Application()->Platform()), nullptr);
}

}  // namespace
