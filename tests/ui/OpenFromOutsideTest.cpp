#include "support/Dropping.h"
#include "support/FileBytes.h"
#include "support/MainWindowFixture.h"

#include <QDir>
#include <QMimeData>
#include <QTemporaryDir>
#include <QUrl>

namespace {

// What a fresh window shows and has shown after the file was opened.
struct Outcome {
    QString caption;
    QString fileName;
    QString text;
    bool modified;
    QStringList events;
    QStringList progressTexts;

    bool operator==(const Outcome&) const = default;
};

void PrintTo(const Outcome& outcome, std::ostream* out)
{
    *out << outcome.caption.toStdString() << " / " << outcome.fileName.toStdString() << " / \""
         << outcome.text.toStdString() << "\" / modified " << outcome.modified << " / "
         << outcome.events.join(u',').toStdString() << " / " << outcome.progressTexts.join(u',').toStdString();
}

// A file handed to the program from outside opens as the Open command opens it.
class OpenFromOutsideTest : public MainWindowFixture {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(QDir::setCurrent(dir.path()));
    }

    void TearDown() override
    {
        QDir::setCurrent(savedWorkingDir);
        MainWindowFixture::TearDown();
    }

    Outcome Observed() const
    {
        QStringList progressTexts;
        for (const auto& progress : platform->progresses)
            progressTexts << progress.caption + u'|' + progress.text + (progress.cancellable ? "|cancellable" : "");
        return {window->windowTitle(), window->MainDocument->FileName(), Text(), Modified(), platform->events, progressTexts};
    }

    void Restart()
    {
        TearDown();
        SetUp();
    }

    QString NativePath(const QString& name) const { return QDir::toNativeSeparators(dir.filePath(name)); }

    QTemporaryDir dir;
    const QString savedWorkingDir = QDir::currentPath();
};

// A readable file, one that is not there and one that is a folder, each named
// relative to the working directory and in full: the same window as after Open.
TEST_F(OpenFromOutsideTest, CommandLineFileOpensAsOpenWould)
{
    WriteBytes(dir.filePath(QStringLiteral("участок.txt")), "\xCF\xF3\xED\xEA\xF2 1\r\n\xCF\xF3\xED\xEA\xF2 2");
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("папка")));
    const std::pair<const char*, bool> files[] = {{"участок.txt", true}, {"нет такого.txt", false}, {"папка", false}};
    for (const auto& [name, readable] : files) {
        const QString fullPath = NativePath(QString::fromUtf8(name));
        // The progress window, and the error message of a file that cannot be read.
        const auto script = [this, readable] {
            platform->progressAnswers = {std::nullopt};
            if (!readable)
                platform->boxAnswers = {TMessageAnswer::Ok};
        };
        Restart();
        script();
        platform->dialogAnswers.push_back(fullPath);
        Run("FileOpen");
        const Outcome opened = Observed();
        for (const QString& argument : {QString::fromUtf8(name), QStringLiteral("./") + name, fullPath}) {
            Restart();
            script();
            window->OpenCommandLineFile(argument);
            QCoreApplication::processEvents();
            EXPECT_EQ(Observed(), opened) << argument.toStdString();
        }
    }
}

TEST_F(OpenFromOutsideTest, CommandLineFileThatCannotBeReadLeavesAnUntitledDocument)
{
    platform->progressAnswers = {std::nullopt};
    platform->boxAnswers = {TMessageAnswer::Ok};
    window->OpenCommandLineFile(QStringLiteral("нет такого.txt"));
    QCoreApplication::processEvents();
    ASSERT_EQ(platform->boxes.size(), 1u);
    EXPECT_EQ(platform->boxes[0].text, QStringLiteral("Cannot open file ") + NativePath("нет такого.txt") + u'.');
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Марвольт - Безымянный"));
    EXPECT_TRUE(window->MainDocument->FileName().isEmpty());
    EXPECT_TRUE(Text().isEmpty());
    EXPECT_FALSE(Modified());
}

// Dropped files open as Open opens the file chosen in its dialog, after the same
// save prompt: a modified document asks first, and Cancel leaves it as it was.
TEST_F(OpenFromOutsideTest, DroppedFileOpensAsOpenWould)
{
    const QString path = NativePath(QStringLiteral("участок.txt"));
    WriteBytes(path, "\xCF\xF3\xED\xEA\xF2 1\r\n");
    QMimeData files;
    files.setUrls({QUrl::fromLocalFile(path), QUrl::fromLocalFile(NativePath(QStringLiteral("другой.txt")))});
    // Some file managers offer the path as text too; the file still wins.
    files.setText(path);
    struct Case {
        const char* name;
        bool modified;
        std::optional<TMessageAnswer> answer;
    };
    const Case cases[] = {
        {"clean document", false, std::nullopt},
        {"modified, not saved", true, TMessageAnswer::No},
        {"modified, cancelled", true, TMessageAnswer::Cancel},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto script = [this, &c] {
            if (c.modified)
                Type(QStringLiteral("набранный текст"));
            if (c.answer)
                platform->boxAnswers = {*c.answer};
            if (c.answer != TMessageAnswer::Cancel)
                platform->progressAnswers = {std::nullopt};
        };
        Restart();
        script();
        if (c.answer != TMessageAnswer::Cancel)
            platform->dialogAnswers.push_back(path);
        Run("FileOpen");
        const Outcome opened = Observed();
        Restart();
        script();
        DropOn(window->MainMemo, files);
        EXPECT_EQ(Observed(), opened);
    }
}

// Text dragged from another program is inserted where it is dropped and opens nothing.
TEST_F(OpenFromOutsideTest, DroppedTextIsInsertedAsText)
{
    QMimeData text;
    text.setText(QStringLiteral("Пункт 7"));
    DropOn(window->MainMemo, text);
    EXPECT_EQ(Text(), QStringLiteral("Пункт 7"));
    EXPECT_TRUE(window->MainDocument->FileName().isEmpty());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Марвольт - Безымянный"));
}

}  // namespace
