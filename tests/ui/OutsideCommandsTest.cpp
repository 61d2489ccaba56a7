/*
 * Tests the commands that reach outside the editor: printing and its setup, the help file and the
 * calculator. Each test sets up the scripted platform, runs a command by its action name, then
 * compares the events and boxes the platform recorded, or the PDF the job left, with what it
 * expects. The fixture keeps that PDF in a temporary folder, where the help tests also put their
 * files. Answers to message boxes are set before the command that opens the boxes.
 */
#include "support/MainWindowFixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

class OutsideCommandsTest : public MainWindowFixture {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        ASSERT_TRUE(dir.isValid());
        platform->pdfPath = dir.filePath(QStringLiteral("printed.pdf"));
    }

    // A file that cannot be opened gives an empty array, in which PageCount finds 0 pages.
    QByteArray Printed() const
    {
        QFile pdf(platform->pdfPath);
        return pdf.open(QIODevice::ReadOnly) ? pdf.readAll() : QByteArray();
    }

    static int PageCount(const QByteArray& pdf)
    {
        // The character after Page must not be an s, so the page tree's /Type /Pages is not
        // counted as a page.
        static const QRegularExpression page(QStringLiteral("/Type\\s*/Page[^s]"));
        return static_cast<int>(QString::fromLatin1(pdf).count(page));
    }

    QTemporaryDir dir;
};

TEST_F(OutsideCommandsTest, PrintsOneJobOfAsManyPagesAsTheTextNeeds)
{
    QStringList lines;
    // With at most 70 lines on a page, five pages hold 350 lines, so 400 lines need at least a
    // sixth.
    for (int line = 1; line <= 400; ++line)
        lines << QStringLiteral("Пункт %1\t512,30\t348,10").arg(line);
    // An empty text still prints one page.
    const std::pair<QString, int> documents[] = {
        {QString(), 1},
        {QStringLiteral("Пункт 1\t512,30\t348,10"), 1},
    };
    for (const auto& [text, pages] : documents) {
        window->MainMemo->setText(text);
        Run("FilePrint");
        EXPECT_EQ(PageCount(Printed()), pages) << text.size() << " characters";
    }

    window->MainMemo->setText(lines.join(QStringLiteral("\r\n")));
    // Three characters are selected, yet the page count below is that of the whole text: the
    // selection must not limit the job.
    window->MainMemo->setSelection(0, 0, 0, 3);
    Run("FilePrint");
    // A 12-point line is at least 4.2 mm high, so an A4 page holds fewer than 71 of them.
    EXPECT_GE(PageCount(Printed()), 6);
    EXPECT_TRUE(platform->boxes.empty());
}

TEST_F(OutsideCommandsTest, PrintJobCarriesItsTitle)
{
    window->MainMemo->setText(QStringLiteral("abc"));
    Run("FilePrint");
    // PDF text strings hold the title in UTF-16, big-endian, after a byte-order mark.
    QByteArray title = QByteArray("\xFE\xFF");
    // The high byte goes first: М, U+041C, becomes 04 1C.
    for (QChar c : QStringLiteral("Марвольт - Печать"))
        title.append(char(c.unicode() >> 8)).append(char(c.unicode() & 0xFF));
    const QByteArray pdf = Printed();
    // A PDF string may be written as hexadecimal digits in angle brackets or as raw bytes; either
    // form will do.
    EXPECT_TRUE(pdf.contains("/Title <" + title.toHex().toUpper() + ">") || pdf.contains(title))
        << "no title in the document information";
}

TEST_F(OutsideCommandsTest, WithoutAPrinterPrintingAndSetupReportTheError)
{
    platform->pdfPath.clear();
    window->MainMemo->setText(QStringLiteral("abc"));
    // The typed letter leaves the document modified, so the last check can show that the failed
    // commands keep that flag.
    Type(QStringLiteral("x"));
    platform->boxAnswers = {TMessageAnswer::Ok, TMessageAnswer::Ok};
    Run("FilePrint");
    Run("PrintParam");
    ASSERT_EQ(platform->boxes.size(), 2u);
    for (const auto& box : platform->boxes) {
        EXPECT_EQ(box.text, QStringLiteral("There is no default printer currently selected."));
        EXPECT_TRUE(box.IsErrorBox());
    }
    EXPECT_TRUE(Modified());
}

TEST_F(OutsideCommandsTest, PrintingCancelledWhereThePdfFileGoesPrintsNothing)
{
    window->MainMemo->setText(QStringLiteral("abc"));
    // The PDF path stays set, so a missing file comes from the cancelling, which is no error and
    // shows no box.
    platform->printFileCancelled = true;
    Run("FilePrint");
    EXPECT_FALSE(QFile::exists(platform->pdfPath));
    EXPECT_TRUE(platform->boxes.empty());
}

TEST_F(OutsideCommandsTest, HelpOpensTheFileFirstAndReportsItMissing)
{
    StartDir = dir.path();
    const QString help = QDir::toNativeSeparators(dir.filePath(QStringLiteral("ReadMe.html")));
    // Opened paths and box texts share one event list, so comparing it also checks that the open
    // was tried before the message.
    const QString missing = QStringLiteral("box Файл помощи 'ReadMe.html' не найден!");

    platform->boxAnswers = {TMessageAnswer::Ok};
    Run("HelpHelp");
    EXPECT_EQ(platform->events, (QStringList{"open " + help, missing}));

    ASSERT_TRUE(QDir().mkdir(help));
    platform->events.clear();
    platform->boxAnswers = {TMessageAnswer::Ok};
    Run("HelpHelp");
    EXPECT_EQ(platform->events, (QStringList{"open " + help, missing})) << "a folder is not the help file";

    ASSERT_TRUE(QDir().rmdir(help));
    // An empty file is enough. No answer is set for this run, as no box is expected.
    QFile file(help);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    platform->events.clear();
    Run("HelpHelp");
    EXPECT_EQ(platform->events, (QStringList{"open " + help}));
    // The boxes were not cleared between the runs, so the front one is from the first run, with no
    // file there.
    EXPECT_EQ(platform->boxes.front().caption, QStringLiteral("Марвольт"));
    EXPECT_TRUE(platform->boxes.front().IsErrorBox());
}

// The copy in the start folder wins; the installed one stands in when the start
// folder has none, and the message comes only when neither is there.
TEST_F(OutsideCommandsTest, HelpFallsBackToTheInstalledFile)
{
    StartDir = dir.filePath(QStringLiteral("start"));
    platform->installedFolder = dir.filePath(QStringLiteral("share/marvolt"));
    const QString inStart = QDir::toNativeSeparators(QDir(StartDir).filePath(QStringLiteral("ReadMe.html")));
    const QString installed =
        QDir::toNativeSeparators(QDir(platform->installedFolder).filePath(QStringLiteral("ReadMe.html")));
    const QString missing = QStringLiteral("box Файл помощи 'ReadMe.html' не найден!");
    struct Case {
        bool startHasIt;
        bool installed;
        QStringList events;
    };
    // When both files are missing, the open is still tried on the start folder's path, and the
    // installed path does not appear among the events.
    const Case cases[] = {
        {true, true, {"open " + inStart}},
        {true, false, {"open " + inStart}},
        {false, true, {"open " + installed}},
        {false, false, {"open " + inStart, missing}},
    };
    for (const Case& c : cases) {
        // Both files are removed and made anew for each case, so nothing carries over from the
        // case before. The folders are made first because opening a file for writing does not
        // create them.
        for (const auto& [path, present] : {std::pair{inStart, c.startHasIt}, std::pair{installed, c.installed}}) {
            QFile::remove(path);
            ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
            if (present) {
                QFile file(path);
                ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            }
        }
        platform->events.clear();
        // A second event is the message box, so only the case with neither file needs an answer.
        if (c.events.size() > 1)
            platform->boxAnswers = {TMessageAnswer::Ok};
        Run("HelpHelp");
        EXPECT_EQ(platform->events, c.events) << "in the start folder: " << c.startHasIt
                                              << ", installed: " << c.installed;
    }
}

TEST_F(OutsideCommandsTest, CalculatorThatDoesNotStartIsReported)
{
    const QString failed = QStringLiteral("box Невозможно запустить калькулятор Windows!");
    // The start is recorded even when it fails; the message then follows it.
    const std::pair<bool, QStringList> results[] = {
        {true, {"start calc.exe"}},
        {false, {"start calc.exe", failed}},
    };
    for (const auto& [started, events] : results) {
        platform->events.clear();
        platform->started = started;
        if (!started)
            platform->boxAnswers = {TMessageAnswer::Ok};
        Run("ToolsCalc");
        EXPECT_EQ(platform->events, events) << started;
    }
}

}  // namespace
