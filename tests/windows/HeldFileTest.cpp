#include "support/FileBytes.h"
#include "support/MainWindowFixture.h"

#include <QDir>
#include <QTemporaryDir>

#include <windows.h>

namespace {

using enum TMessageAnswer;

const QString Typed = QStringLiteral("Пункт 1\t512,30");
const std::string OldBytes = "\xF1\xF2\xE0\xF0\xFB\xE9 \xF2\xE5\xEA\xF1\xF2";
const std::string TypedOverOldBytes = "\xCF\xF3\xED\xEA\xF2 1\t512,30" + OldBytes;

class HeldFileTest : public MainWindowFixture {};

// Excel keeps the workbook it shows open and lets other programs only read it: a save over it
// fails with a clear message, the document stays modified, and once the file is let go the same
// command saves it.
TEST_F(HeldFileTest, ASaveOverAFileThatAnotherProgramHoldsOpenLosesNothing)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("ведомость.csv"));
    WriteBytes(path, OldBytes);
    platform->dialogAnswers.push_back(path);
    platform->progressAnswers.push_back(std::nullopt);
    Run("FileOpen");
    Type(Typed);

    HANDLE held = CreateFileW(reinterpret_cast<const wchar_t*>(QDir::toNativeSeparators(path).utf16()), GENERIC_READ,
                              FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    platform->progressAnswers.push_back(std::nullopt);
    platform->boxAnswers.push_back(Ok);
    Run("FileSave");
    CloseHandle(held);

    ASSERT_EQ(platform->boxes.size(), 1u);
    EXPECT_EQ(platform->boxes[0].text, QStringLiteral("Cannot create file ") + path + u'.');
    EXPECT_TRUE(platform->boxes[0].IsErrorBox());
    EXPECT_EQ(ReadBytes(path), OldBytes);
    EXPECT_TRUE(Modified());
    EXPECT_EQ(Text(), Typed + QStringLiteral("старый текст"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("ведомость.csv")});

    platform->progressAnswers.push_back(std::nullopt);
    Run("FileSave");
    EXPECT_EQ(ReadBytes(path), TypedOverOldBytes);
    EXPECT_FALSE(Modified());
}

}  // namespace
