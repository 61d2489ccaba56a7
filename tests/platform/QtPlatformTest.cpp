/*
 * Drives the Qt platform layer through message boxes, file, font and print dialogs, progress
 * windows, installed-file lookup and process exit, checking both what is shown and what is
 * returned. A call that shows a modal window blocks in its own event loop, so a test first queues
 * its answers in a ModalScript, whose timer fires inside that loop and plays the user. What an
 * answer sees is checked on the spot or copied to locals and checked after the call returns. The
 * file, font and print cases reach into the dialogs for child widgets by type or object name, so
 * they rely on Qt's own widget dialogs. The progress tests need no script: they call Step
 * themselves and look for the window between calls.
 */
#include "platform/QtPlatform.h"
#include "support/QtPrinters.h"
#include "support/TemporaryFolderTest.h"
#include "widgets/RichEdit.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QDir>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QFontInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinterInfo>
#include <QProcess>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <functional>

namespace {

// Answers the modal windows that a call under test shows, one step per window
// in the order they appear; a step waits for a window of its type. A window left
// unanswered, or a step left waiting, fails the test after a while and closes
// every dialog, so no test hangs.
class ModalScript : public QObject {
public:
    // Polling starts at once but does nothing until an event loop runs, which is normally the one
    // inside the call under test. Steps must therefore be queued before that call, because it does
    // not return until its windows are answered.
    ModalScript()
    {
        timer_.callOnTimeout(this, &ModalScript::Poll);
        timer_.start(10);
    }

    // A step still queued when the script goes out of scope means the expected window never came.
    // A test that uses a local script gets this check at the end of its block, one that uses the
    // fixture's member when the fixture is destroyed.
    ~ModalScript() override
    {
        if (!steps_.empty())
            ADD_FAILURE() << steps_.size() << " scripted window(s) did not appear";
    }

    // Hides the window type behind two untyped functions so that steps of different types fit one
    // queue. The match is by qobject_cast and so accepts subclasses: a step for QDialog would also
    // take a QMessageBox or a QFileDialog, while a step for QMessageBox waits past a plain dialog.
    template <class Window>
    void Then(std::function<void(Window*)> answer)
    {
        steps_.push_back({[](QWidget* widget) { return qobject_cast<Window*>(widget) != nullptr; },
                          [answer](QWidget* widget) { answer(qobject_cast<Window*>(widget)); }});
    }

private:
    struct Step {
        std::function<bool(QWidget*)> matches;
        std::function<void(QWidget*)> answer;
    };

    // Looks at the current modal window and either schedules the front step's answer, extends the
    // deadline while nothing is expected, or gives up once the deadline has passed. A window of
    // the wrong type is not an error at first, since it may just be closing; it becomes one when
    // it outlasts the deadline.
    void Poll()
    {
        // The window of an answer not yet given is still open: it is not the next step's.
        if (answerPending_)
            return;
        QWidget* modal = QApplication::activeModalWidget();
        // A modal window that is not visible cannot take keys or clicks yet, so it counts as no
        // window.
        if (modal && !modal->isVisible())
            modal = nullptr;
        // A window whose nested box just closed stays visible a moment longer,
        // so only a window of the step's type is taken for it.
        if (modal && !steps_.empty() && steps_.front().matches(modal)) {
            // Copied, not referenced: pop_front destroys the element, and the answer runs later
            // from the copy held by the lambda.
            Step step = steps_.front();
            steps_.pop_front();
            // Each matched window starts a fresh wait, so a script of several steps is not held to
            // one total time.
            deadline_.setRemainingTime(Patience);
            answerPending_ = true;
            // Answered later, so that this timer also serves the loops the answer opens.
            QTimer::singleShot(0, this, [this, step, window = QPointer<QWidget>(modal)] {
                // Cleared before the answer runs, not after. An answer may open a nested modal
                // window and block in it, and Poll has to be free to serve that window's step
                // meanwhile.
                answerPending_ = false;
                // The QPointer turns null if the window was destroyed between the match and this
                // call.
                if (window)
                    step.answer(window);
                else
                    GiveUp(QStringLiteral("a window closed before it was answered"));
            });
        } else if (!modal && steps_.empty()) {
            // With no window open and no step waiting, time spent in the test itself does not
            // count towards the deadline.
            deadline_.setRemainingTime(Patience);
        } else if (deadline_.hasExpired()) {
            GiveUp(modal ? QStringLiteral("a window stayed open that the script does not answer: ") +
                               QString::fromLatin1(modal->metaObject()->className())
                         : QStringLiteral("a scripted window did not appear"));
        }
    }

    // Records a non-fatal failure, so the test body goes on once the dialogs are gone. Clearing
    // the steps keeps the destructor from reporting the same trouble again, and rejecting the
    // visible dialogs ends the event loops that the call under test is blocked in.
    void GiveUp(const QString& why)
    {
        ADD_FAILURE() << why.toStdString();
        steps_.clear();
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* dialog = qobject_cast<QDialog*>(widget); dialog && dialog->isVisible())
                dialog->reject();
    }

    // In milliseconds, counted from the script's construction or from the last match or idle poll.
    static constexpr int Patience = 10000;
    std::deque<Step> steps_;
    QTimer timer_;
    QDeadlineTimer deadline_{Patience};
    bool answerPending_ = false;
};

// Strips the mnemonic mark, so a caption "&Да" compares equal to "Да". A null button, such as a
// missing default button, gives readable text instead of a crash.
QString Shown(const QAbstractButton* button)
{
    return button ? button->text().remove(u'&') : QStringLiteral("<none>");
}

// Sorted, because the order of standard buttons in a box varies with the platform's style. The
// expected lists must be sorted the same way.
QStringList ButtonTexts(const QMessageBox* box)
{
    QStringList texts;
    for (const QAbstractButton* button : box->buttons())
        texts << Shown(button);
    texts.sort();
    return texts;
}

void Press(QWidget* widget, Qt::Key key)
{
    QTest::keyClick(widget, key);
}

// A fatal assertion here leaves only this helper, not the calling answer or the test. The box then
// stays open until the script's deadline closes it.
void Click(QMessageBox* box, QMessageBox::StandardButton which)
{
    QAbstractButton* button = box->button(which);
    ASSERT_NE(button, nullptr);
    button->click();
}

// One way of answering a box, and what the box must return for it.
struct BoxCase {
    // Also becomes part of the generated test name, so it must be unique and hold only letters,
    // digits or underscores.
    const char* name;
    TMessageButtons askedButtons;
    TMessageIcon askedIcon;
    QMessageBox::Icon icon;
    // Captions without mnemonics, in sorted order, since they are compared with ButtonTexts.
    QStringList buttons;
    QString defaultButton;
    std::function<void(QMessageBox*)> answer;
    TMessageAnswer result;
};

// GoogleTest finds this overload through the argument's type and prints the case by name in
// failure messages instead of dumping its bytes.
void PrintTo(const BoxCase& c, std::ostream* out)
{
    *out << c.name;
}

class QtMessageBoxTest : public ::testing::TestWithParam<BoxCase> {};

// The script is set up before MessageBox is called, since that call returns only after the box is
// closed. The answer captures the locals by reference, which is sound because they outlive the
// call. The appearance is checked first and the answer given last, as the answer closes the box.
TEST_P(QtMessageBoxTest, ShowsTheBoxItIsAskedForAndReturnsTheAnswer)
{
    const BoxCase& c = GetParam();
    const QString text = QStringLiteral("Сохранить изменения в текущем файле");
    const QString caption = QStringLiteral("Марвольт");
    ModalScript script;
    script.Then<QMessageBox>([&](QMessageBox* box) {
        EXPECT_EQ(box->text(), text);
        EXPECT_EQ(box->windowTitle(), caption);
        EXPECT_EQ(box->icon(), c.icon);
        EXPECT_EQ(ButtonTexts(box), c.buttons);
        EXPECT_EQ(Shown(box->defaultButton()), c.defaultButton);
        c.answer(box);
    });
    TQtPlatform platform;
    EXPECT_EQ(platform.MessageBox(nullptr, text, caption, c.askedButtons, c.askedIcon), c.result);
}

// Listed in the order sorting gives them, Д before Н before О, to match ButtonTexts.
const QStringList YesNoCancel{QStringLiteral("Да"), QStringLiteral("Нет"), QStringLiteral("Отмена")};
const QStringList OkOnly{QStringLiteral("OK")};

// Escape and the close button mean Cancel when the box has a Cancel button. With OK as the sole
// button Escape returns Ok, as there is nothing else to return. Enter is tried apart from the
// click on Yes to show that the default button really reacts to the key.
INSTANTIATE_TEST_SUITE_P(
    Answers, QtMessageBoxTest,
    ::testing::Values(
        BoxCase{"Yes", TMessageButtons::YesNoCancel, TMessageIcon::Warning, QMessageBox::Warning, YesNoCancel,
                QStringLiteral("Да"), [](QMessageBox* box) { Click(box, QMessageBox::Yes); }, TMessageAnswer::Yes},
        BoxCase{"No", TMessageButtons::YesNoCancel, TMessageIcon::Warning, QMessageBox::Warning, YesNoCancel,
                QStringLiteral("Да"), [](QMessageBox* box) { Click(box, QMessageBox::No); }, TMessageAnswer::No},
        BoxCase{"Cancel", TMessageButtons::YesNoCancel, TMessageIcon::Warning, QMessageBox::Warning, YesNoCancel,
                QStringLiteral("Да"), [](QMessageBox* box) { Click(box, QMessageBox::Cancel); }, TMessageAnswer::Cancel},
        BoxCase{"Escape", TMessageButtons::YesNoCancel, TMessageIcon::Warning, QMessageBox::Warning, YesNoCancel,
                QStringLiteral("Да"), [](QMessageBox* box) { Press(box, Qt::Key_Escape); }, TMessageAnswer::Cancel},
        BoxCase{"CloseButton", TMessageButtons::YesNoCancel, TMessageIcon::Warning, QMessageBox::Warning, YesNoCancel,
                QStringLiteral("Да"), [](QMessageBox* box) { box->close(); }, TMessageAnswer::Cancel},
        BoxCase{"EnterTakesTheDefault", TMessageButtons::YesNoCancel, TMessageIcon::Warning, QMessageBox::Warning, YesNoCancel,
                QStringLiteral("Да"), [](QMessageBox* box) { Press(box, Qt::Key_Return); }, TMessageAnswer::Yes},
        BoxCase{"ErrorOk", TMessageButtons::Ok, TMessageIcon::Error, QMessageBox::Critical, OkOnly,
                QStringLiteral("OK"), [](QMessageBox* box) { Click(box, QMessageBox::Ok); }, TMessageAnswer::Ok},
        BoxCase{"ErrorEscape", TMessageButtons::Ok, TMessageIcon::Error, QMessageBox::Critical, OkOnly,
                QStringLiteral("OK"), [](QMessageBox* box) { Press(box, Qt::Key_Escape); }, TMessageAnswer::Ok}),
    [](const ::testing::TestParamInfo<BoxCase>& info) { return std::string(info.param.name); });

// A choice box shows its own captions in order, Enter takes the default, and Esc and the close
// button give the escape button, wherever the two stand.
TEST(QtChoiceBox, ReturnsTheButtonTheUserLeftItWith)
{
    // The two trailing numbers are zero-based positions in the caption list: 1 makes "Оставить"
    // the default, 2 makes "Отмена" the escape button.
    const TChoiceBox choice{QStringLiteral("Файл изменён другой программой."), QStringLiteral("Марвольт"),
                            TMessageIcon::Warning,
                            {QStringLiteral("Перечитать"), QStringLiteral("Оставить"), QStringLiteral("Отмена")}, 1, 2};
    // Each way of leaving the box is paired with the position AskChoice must return. Enter gives
    // 1, the default, while Escape and closing give 2, the same as clicking the third button.
    const std::pair<std::function<void(QMessageBox*)>, int> answers[] = {
        {[](QMessageBox* box) { box->buttons().value(2)->click(); }, 2},
        {[](QMessageBox* box) { Press(box, Qt::Key_Return); }, 1},
        {[](QMessageBox* box) { Press(box, Qt::Key_Escape); }, 2},
        {[](QMessageBox* box) { box->close(); }, 2},
    };
    for (const auto& [answer, result] : answers) {
        // A new script for each answer, so a box that failed to appear is reported in the pass it
        // belongs to.
        ModalScript script;
        script.Then<QMessageBox>([&](QMessageBox* box) {
            EXPECT_EQ(box->text(), choice.Text);
            EXPECT_EQ(box->windowTitle(), choice.Caption);
            EXPECT_EQ(box->icon(), QMessageBox::Warning);
            // Not sorted, unlike ButtonTexts: the order of these captions is part of what is
            // tested, and the returned number depends on it.
            QStringList shown;
            for (const QAbstractButton* button : box->buttons())
                shown << Shown(button);
            EXPECT_EQ(shown, choice.Buttons);
            EXPECT_EQ(Shown(box->defaultButton()), QStringLiteral("Оставить"));
            answer(box);
        });
        TQtPlatform platform;
        EXPECT_EQ(platform.AskChoice(nullptr, choice), result);
    }
}

// Names and patterns alternate, separated by bars, so these four parts make two filters.
const QString Filter = QStringLiteral("Текстовые файлы (*.txt)|*.txt|Все файлы (*.*)|*.*");
// The pattern *.* becomes a bare *, because Qt would otherwise match only names that contain a dot
// and hide files without an extension.
const QStringList NameFilters{QStringLiteral("Текстовые файлы (*.txt)"), QStringLiteral("Все файлы (*)")};

// The cases cover patterns already in the name, which are not added twice, and a name without
// them, so "Текст|*.txt" gives "Текст (*.txt)". Semicolons between patterns become spaces. A last
// name with no pattern after it is dropped, and an empty filter gives an empty list.
TEST(NameFiltersFromFilter, TurnsNamePatternPairsIntoQtFilters)
{
    const struct {
        QString filter;
        QStringList nameFilters;
    } cases[] = {
        {Filter, NameFilters},
        {QStringLiteral("Координаты (*.txt;*.csv)|*.txt;*.csv"), {QStringLiteral("Координаты (*.txt *.csv)")}},
        {QStringLiteral("Текст|*.txt"), {QStringLiteral("Текст (*.txt)")}},
        {QStringLiteral("Все|*.*|Лишнее"), {QStringLiteral("Все (*)")}},
        {QString(), {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NameFiltersFromFilter(c.filter), c.nameFilters) << c.filter.toStdString();
}

// The file dialogs as the document commands set them up.
class QtFileDialogTest : public TemporaryFolderTest {
protected:
    // The last two flags are what the overwrite question and the read-only refusal tested below
    // depend on.
    void SetUp() override
    {
        TemporaryFolderTest::SetUp();
        settings.DefaultExt = QStringLiteral("txt");
        settings.Filter = Filter;
        settings.OverwritePrompt = true;
        settings.NoReadOnlyReturn = true;
    }

    // Permissions are set after the file is written and closed, since a file made read-only first
    // could not be opened for writing.
    void CreateFile(const QString& name, QFileDevice::Permissions permissions)
    {
        QFile file(Path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("old");
        file.close();
        ASSERT_TRUE(file.setPermissions(permissions));
    }

    // Types the name into the dialog's name box and confirms it.
    static void Choose(QFileDialog* dialog, const QString& name)
    {
        // This is the object name Qt gives the name box in its own file dialog; a native dialog
        // has no such child and the assertion fails.
        auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(edit, nullptr);
        edit->setText(name);
        Press(edit, Qt::Key_Return);
    }

    // FileName works both ways: the proposed path goes in, and the chosen path comes back when the
    // dialog is accepted.
    TFileDialog settings;
    ModalScript script;
    TQtPlatform platform;
};

// A typed name without an extension gains "txt" from DefaultExt, while "участок.csv" keeps its
// own. The empty case types nothing and accepts the proposed name, which is extended as well:
// "Безымянный" comes back as "Безымянный.txt".
TEST_F(QtFileDialogTest, SaveAppendsTheDefaultExtensionToATypedName)
{
    const struct {
        QString typed;
        QString chosen;
    } cases[] = {
        {QStringLiteral("участок"), QStringLiteral("участок.txt")},
        {QStringLiteral("участок.csv"), QStringLiteral("участок.csv")},
        {QString(), QStringLiteral("Безымянный.txt")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        // Set again in each pass, because an accepted dialog overwrites it with the previous
        // choice.
        settings.FileName = Path(QStringLiteral("Безымянный"));
        script.Then<QFileDialog>([&](QFileDialog* dialog) {
            EXPECT_EQ(dialog->nameFilters(), NameFilters);
            EXPECT_EQ(dialog->selectedNameFilter(), NameFilters.first());
            if (c.typed.isEmpty())
                Press(dialog, Qt::Key_Return);
            else
                Choose(dialog, c.typed);
        });
        EXPECT_TRUE(platform.RunSaveDialog(nullptr, settings));
        EXPECT_EQ(settings.FileName, Path(c.chosen));
    }
}

// The name stays exactly as proposed, without the default extension that an accepted dialog would
// have added.
TEST_F(QtFileDialogTest, CancelledSaveKeepsTheProposedName)
{
    settings.FileName = Path(QStringLiteral("Безымянный"));
    script.Then<QFileDialog>([](QFileDialog* dialog) { Press(dialog, Qt::Key_Escape); });
    EXPECT_FALSE(platform.RunSaveDialog(nullptr, settings));
    EXPECT_EQ(settings.FileName, Path(QStringLiteral("Безымянный")));
}

TEST_F(QtFileDialogTest, AnExistingFileIsChosenOnlyWhenReplacingItIsConfirmed)
{
    CreateFile(QStringLiteral("участок.txt"), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    settings.FileName = Path(QStringLiteral("Безымянный"));
    QString question;
    const auto chooseExisting = [](QFileDialog* dialog) { Choose(dialog, QStringLiteral("участок.txt")); };

    // Four windows in a row: the file dialog, the question answered No, the file dialog again, and
    // the question answered Yes. The third step is met only if refusing the replacement leads back
    // to the file dialog instead of ending the call.
    script.Then<QFileDialog>(chooseExisting);
    script.Then<QMessageBox>([&](QMessageBox* box) {
        question = box->text();
        Click(box, QMessageBox::No);
    });
    script.Then<QFileDialog>(chooseExisting);
    script.Then<QMessageBox>([&](QMessageBox* box) { Click(box, QMessageBox::Yes); });
    EXPECT_TRUE(platform.RunSaveDialog(nullptr, settings));
    EXPECT_EQ(settings.FileName, Path(QStringLiteral("участок.txt")));
    EXPECT_TRUE(question.contains(QStringLiteral("участок.txt"))) << question.toStdString();
}

// The overwrite question comes first and is answered Yes, and only then does the warning about the
// read-only file appear. Escape in the dialog that follows ends the call, so the proposed name
// must survive the whole exchange.
TEST_F(QtFileDialogTest, AReadOnlyFileIsRefusedWithAWarningAndTheDialogStaysOpen)
{
    CreateFile(QStringLiteral("заперт.txt"), QFileDevice::ReadOwner | QFileDevice::ReadGroup);
    settings.FileName = Path(QStringLiteral("Безымянный"));
    QString warning;
    // Starts as NoIcon so that the check below fails if the warning never appeared.
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    bool shownAgain = false;

    script.Then<QFileDialog>([](QFileDialog* dialog) { Choose(dialog, QStringLiteral("заперт.txt")); });
    script.Then<QMessageBox>([](QMessageBox* box) { Click(box, QMessageBox::Yes); });
    script.Then<QMessageBox>([&](QMessageBox* box) {
        warning = box->text();
        icon = box->icon();
        Press(box, Qt::Key_Return);
    });
    script.Then<QFileDialog>([&](QFileDialog* dialog) {
        shownAgain = true;
        Press(dialog, Qt::Key_Escape);
    });
    EXPECT_FALSE(platform.RunSaveDialog(nullptr, settings));
    EXPECT_EQ(settings.FileName, Path(QStringLiteral("Безымянный")));
    // The warning must give the full path, not just the file name.
    EXPECT_TRUE(warning.contains(Path(QStringLiteral("заперт.txt")))) << warning.toStdString();
    EXPECT_TRUE(warning.contains(QStringLiteral("только для чтения"))) << warning.toStdString();
    EXPECT_EQ(icon, QMessageBox::Warning);
    EXPECT_TRUE(shownAgain);
}

// The selection is compared by full path, which shows that both the folder and the name of the
// proposed file were taken up. Enter then accepts it with nothing typed.
TEST_F(QtFileDialogTest, OpenSelectsTheProposedFile)
{
    CreateFile(QStringLiteral("участок.txt"), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    settings.FileName = Path(QStringLiteral("участок.txt"));
    script.Then<QFileDialog>([&](QFileDialog* dialog) {
        EXPECT_EQ(dialog->selectedFiles(), QStringList{Path(QStringLiteral("участок.txt"))});
        Press(dialog, Qt::Key_Return);
    });
    EXPECT_TRUE(platform.RunOpenDialog(nullptr, settings));
    EXPECT_EQ(settings.FileName, Path(QStringLiteral("участок.txt")));
}

// The missing name brings up a message box; dismissing it returns to the file dialog, and Escape
// there leaves the proposed name untouched.
TEST_F(QtFileDialogTest, OpenRefusesAFileThatDoesNotExist)
{
    settings.FileName = Path(QStringLiteral("участок.txt"));
    script.Then<QFileDialog>([](QFileDialog* dialog) { Choose(dialog, QStringLiteral("нет.txt")); });
    script.Then<QMessageBox>([](QMessageBox* box) { Press(box, Qt::Key_Return); });
    script.Then<QFileDialog>([](QFileDialog* dialog) { Press(dialog, Qt::Key_Escape); });
    EXPECT_FALSE(platform.RunOpenDialog(nullptr, settings));
    EXPECT_EQ(settings.FileName, Path(QStringLiteral("участок.txt")));
}

// What the editor draws its text with: the family actually used for its default
// style's font, that font's size in pixels, its weight and slant.
struct TDrawnFont {
    QString family;
    int pixelSize;
    int weight;
    bool italic;
    // Compares all four fields exactly, so a change of one pixel or one weight step counts as a
    // difference.
    bool operator==(const TDrawnFont&) const = default;
};

void PrintTo(const TDrawnFont& font, std::ostream* out)
{
    *out << font.family.toStdString() << ' ' << font.pixelSize << "px weight " << font.weight
         << (font.italic ? " italic" : "");
}

// Reads the default style back from Scintilla, rebuilds a QFont from it and resolves that through
// QFontInfo. The result names the font in actual use, so a family that is not installed shows up
// as its substitute.
TDrawnFont Drawn(const TRichEdit& editor)
{
    // The message is given no buffer size, so the array must hold the longest family name in UTF-8
    // with its terminating zero.
    char family[256] = {};
    // SendScintilla is overloaded on its argument types; the unsigned long selects the overloads
    // that take the style number as the first parameter.
    const auto style = static_cast<unsigned long>(QsciScintillaBase::STYLE_DEFAULT);
    editor.SendScintilla(QsciScintillaBase::SCI_STYLEGETFONT, style, family);
    QFont font(QString::fromUtf8(family));
    // Scintilla reports this size in hundredths of a point, so 1200 becomes 12. Dividing by a
    // floating-point number keeps fractional sizes.
    font.setPointSizeF(editor.SendScintilla(QsciScintillaBase::SCI_STYLEGETSIZEFRACTIONAL, style) / 100.0);
    // Negated when QScintilla hands Scintilla Qt's own weight; Qt 6's weights are Scintilla's.
    font.setWeight(static_cast<QFont::Weight>(
        std::abs(editor.SendScintilla(QsciScintillaBase::SCI_STYLEGETWEIGHT, style))));
    font.setItalic(editor.SendScintilla(QsciScintillaBase::SCI_STYLEGETITALIC, style) != 0);
    const QFontInfo info(font);
    return {info.family(), info.pixelSize(), info.weight(), info.italic()};
}

// Uses a non-fatal check because GoogleTest's ASSERT macros cannot be used in a function that
// returns a value; a missing chooser is reported and null is returned.
QFontDialog* Chooser(QDialog* frame)
{
    auto* chooser = frame->findChild<QFontDialog*>();
    EXPECT_NE(chooser, nullptr) << "no font chooser in the font dialog";
    return chooser;
}

// The chooser's font name field hands its focus to the family list under it, where the keys land.
QWidget* FontNameField(QFontDialog* chooser)
{
    return chooser->findChildren<QLineEdit*>().first()->focusProxy();
}

// The font dialog opens on the font as the editor draws it, though the list holds
// only installed families; OK without a change leaves the editor's text as it was.
class QtFontDialogTest : public ::testing::TestWithParam<QFont> {};

// Takes the editor's drawn font before the dialog, accepts the dialog untouched, applies its
// result and compares again. This catches a chooser that falls back to another family or size when
// the requested one is not in its list.
TEST_P(QtFontDialogTest, OpensOnTheFontTheEditorDrawsAndOkWithoutAChangeKeepsIt)
{
    const QFont start = GetParam();
    const QFontInfo drawn(start);
    TRichEdit editor;
    editor.SetTextFont(start, QColor(Qt::black));
    const TDrawnFont before = Drawn(editor);
    // The rest of the test needs the editor and QFontInfo to resolve the requested font to the
    // same family.
    ASSERT_EQ(before.family, drawn.family());

    TFontDialog dialog{start, QColor(Qt::black)};
    ModalScript script;
    script.Then<QDialog>([&](QDialog* frame) {
        const QFont shown = Chooser(frame)->currentFont();
        EXPECT_EQ(shown.family(), drawn.family());
        EXPECT_EQ(shown.styleName(), drawn.styleName());
        EXPECT_EQ(shown.pointSize(), drawn.pointSize());
        // The embedded QFontDialog has a button box of its own, so the search is limited to the
        // frame's direct children to find the one that ends the whole dialog.
        auto* buttons = frame->findChild<QDialogButtonBox*>(QString(), Qt::FindDirectChildrenOnly);
        ASSERT_NE(buttons, nullptr);
        buttons->button(QDialogButtonBox::Ok)->click();
    });
    TQtPlatform platform;
    ASSERT_TRUE(platform.RunFontDialog(nullptr, dialog));
    editor.SetTextFont(dialog.Font, dialog.Color);
    EXPECT_EQ(Drawn(editor), before);
}

// The form's font, fonts drawn by other stand-ins, and one installed as named.
INSTANTIATE_TEST_SUITE_P(Fonts, QtFontDialogTest,
                         ::testing::Values(QFont(QStringLiteral("Times New Roman"), 12),
                                           QFont(QStringLiteral("Arial"), 10),
                                           QFont(QStringLiteral("Courier New"), 14),
                                           QFont(QStringLiteral("Liberation Serif"), 9)));

// Enter and Escape in the font name field end the whole dialog, as in any other dialog.
TEST(QtFontDialogKeys, EnterTakesTheFontAndEscapeCancels)
{
    const struct {
        const char* name;
        Qt::Key key;
        bool accepted;
    } cases[] = {{"Enter", Qt::Key_Return, true}, {"Escape", Qt::Key_Escape, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QFont start(QStringLiteral("Times New Roman"), 12);
        TFontDialog dialog{start, QColor(Qt::black)};
        QFont chosen;
        ModalScript script;
        script.Then<QDialog>([&](QDialog* frame) {
            QFontDialog* chooser = Chooser(frame);
            QWidget* field = FontNameField(chooser);
            field->setFocus();
            // Another family, so that the font taken is seen to be the chosen one.
            Press(field, Qt::Key_Down);
            // Recorded after the Down key has moved the selection and before the key that may
            // close the dialog and its chooser.
            chosen = chooser->currentFont();
            Press(field, c.key);
        });
        TQtPlatform platform;
        EXPECT_EQ(platform.RunFontDialog(nullptr, dialog), c.accepted);
        // Confirms that Down really changed the family; otherwise accepting and cancelling could
        // not be told apart below.
        EXPECT_NE(chosen.family(), QFontInfo(start).family());
        // After Enter the family is the one picked in the list. After Escape it is still the name
        // that was asked for, not the installed font it resolves to.
        EXPECT_EQ(dialog.Font.family(), (c.accepted ? chosen : start).family());
    }
}

// Progress windows are found among the application's top-level widgets because the platform does
// not hand them out. Hidden ones are passed over, and null means none is on screen.
QProgressDialog* ShownProgressDialog()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* dialog = qobject_cast<QProgressDialog*>(widget); dialog && dialog->isVisible())
            return dialog;
    }
    return nullptr;
}

TEST(QtPlatformProgress, ShowsOnceTheOperationLastsAndCancelStopsIt)
{
    TQtPlatform platform;
    const auto progress =
        platform.ShowProgress(nullptr, QStringLiteral("Марвольт"), QStringLiteral("Открытие файла a.txt"), true);
    // The first Step comes too early for a window, so a short operation shows none. The wait below
    // runs the event loop until the display delay is over.
    EXPECT_TRUE(progress->Step(1, 10));
    EXPECT_EQ(ShownProgressDialog(), nullptr);
    ASSERT_TRUE(QTest::qWaitFor([] { return ShownProgressDialog() != nullptr; }));

    QProgressDialog* dialog = ShownProgressDialog();
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Марвольт"));
    EXPECT_EQ(dialog->labelText(), QStringLiteral("Открытие файла a.txt"));
    auto* cancel = dialog->findChild<QPushButton*>();
    ASSERT_NE(cancel, nullptr);
    EXPECT_EQ(cancel->text(), QStringLiteral("Отмена"));
    EXPECT_TRUE(progress->Step(2, 10));
    // The click is only remembered by the window; the operation learns of it when the next Step
    // returns false.
    cancel->click();
    EXPECT_FALSE(progress->Step(3, 10));
}

TEST(QtPlatformProgress, AnOperationThatCannotStopOffersNoWayToStopIt)
{
    TQtPlatform platform;
    const auto progress =
        platform.ShowProgress(nullptr, QStringLiteral("Марвольт"), QStringLiteral("Сохранение файла a.txt"), false);
    progress->Step(1, 10);
    ASSERT_TRUE(QTest::qWaitFor([] { return ShownProgressDialog() != nullptr; }));

    QProgressDialog* dialog = ShownProgressDialog();
    // Besides having no button, the window must ignore Escape and close requests, and Step must go
    // on returning true afterwards.
    EXPECT_EQ(dialog->findChild<QPushButton*>(), nullptr);
    QTest::keyClick(dialog, Qt::Key_Escape);
    dialog->close();
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(progress->Step(5, 10));
    // Reaching the total, 10 of 10, hides the window while the progress object still exists.
    progress->Step(10, 10);
    EXPECT_FALSE(dialog->isVisible());
}

// A system with no printer: printer setup offers Qt's print to a PDF file, and a
// print job asks for that file only while none has been chosen.
class QtPrintWithoutPrinterTest : public TemporaryFolderTest {
protected:
    void SetUp() override
    {
        TemporaryFolderTest::SetUp();
        // Skipping in SetUp also keeps the test body from running. With a real printer the calls
        // would take another path and might print on paper.
        if (!QPrinterInfo::availablePrinterNames().isEmpty())
            GTEST_SKIP() << "this system has a printer";
        editor.setText(Lines.join(QStringLiteral("\r\n")));
    }

    // Answers the print dialog with print to that file.
    static std::function<void(QPrintDialog*)> PrintTo(const QString& path)
    {
        // The path is captured by value because the returned function runs later, when the
        // argument may be gone.
        return [path](QPrintDialog* dialog) {
            auto* file = dialog->findChild<QLineEdit*>(QStringLiteral("filename"));
            ASSERT_NE(file, nullptr) << "no file name in Qt's print dialog";
            file->setText(path);
            dialog->accept();
        };
    }

    // The text of a PDF file as poppler reads it.
    static QString PdfText(const QString& path)
    {
        QProcess pdftotext;
        // The final dash sends the text to standard output, where it is read back as UTF-8, the
        // encoding requested so that Cyrillic survives. The poppler command line tools must be
        // installed.
        pdftotext.start(QStringLiteral("pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), path,
                                                      QStringLiteral("-")});
        EXPECT_TRUE(pdftotext.waitForFinished()) << "pdftotext did not run";
        EXPECT_EQ(pdftotext.exitCode(), 0) << pdftotext.readAllStandardError().toStdString();
        return QString::fromUtf8(pdftotext.readAllStandardOutput());
    }

    // Prints the editor's text to the chosen file, then checks each line in the extracted text and
    // the job title in the PDF's properties. A null printer ends the helper before it is
    // dereferenced.
    void PrintAndCheck(QsciPrinter* printer, const QString& pdf)
    {
        ASSERT_NE(printer, nullptr);
        editor.Print(QStringLiteral("Марвольт - Печать"), *printer);
        const QString text = PdfText(pdf);
        for (const QString& line : Lines)
            EXPECT_TRUE(text.contains(line)) << line.toStdString() << " is not in:\n" << text.toStdString();
        QProcess pdfinfo;
        pdfinfo.start(QStringLiteral("pdfinfo"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf});
        ASSERT_TRUE(pdfinfo.waitForFinished());
        EXPECT_TRUE(QString::fromUtf8(pdfinfo.readAllStandardOutput()).contains(QStringLiteral("Марвольт - Печать")))
            << "the job title is not the PDF's title";
    }

    // Each string must come back from the PDF unbroken, so the lines are short enough not to wrap
    // on the page.
    const QStringList Lines{QStringLiteral("Пункт 1 512,30 348,10"), QStringLiteral("Репер Rp-7 съёмка Ёлкино")};
    TRichEdit editor;
    TQtPlatform platform;
};

// The script has a single step, for the setup dialog. PrinterForJob must then return the printer
// without asking again, as a second dialog would go unanswered and fail the test.
TEST_F(QtPrintWithoutPrinterTest, PrinterSetupChoosesTheFileThatPrintingWrites)
{
    ModalScript script;
    script.Then<QPrintDialog>(PrintTo(Path(QStringLiteral("setup.pdf"))));
    platform.RunPrinterSetup(nullptr);
    PrintAndCheck(platform.PrinterForJob(nullptr), Path(QStringLiteral("setup.pdf")));
}

// A cancelled dialog chooses nothing, so the next job asks again. Once a file is chosen it is kept
// for later jobs.
TEST_F(QtPrintWithoutPrinterTest, PrintingAsksForTheFileUntilOneIsChosen)
{
    ModalScript script;
    script.Then<QPrintDialog>([](QPrintDialog* dialog) { dialog->reject(); });
    script.Then<QPrintDialog>(PrintTo(Path(QStringLiteral("first.pdf"))));
    EXPECT_EQ(platform.PrinterForJob(nullptr), nullptr) << "a cancelled dialog gives no printer";
    PrintAndCheck(platform.PrinterForJob(nullptr), Path(QStringLiteral("first.pdf")));
    // Removed so that the last check can pass only if the second job writes the file anew.
    ASSERT_TRUE(QFile::remove(Path(QStringLiteral("first.pdf"))));
    // No dialog this time: the script has none left to answer.
    PrintAndCheck(platform.PrinterForJob(nullptr), Path(QStringLiteral("first.pdf")));
}

// The real platform on a system with a printer: Qt's dialogs work on a native
// printer, though none is listed here.
class TPlatformWithPrinter : public TQtPlatform {
protected:
    bool PrinterInstalled() const override { return true; }
};

// With a printer, printer setup is a setup: it says so, promises no printing, and
// the paper and orientation it chooses are those of the printer printing then uses.
TEST(QtPrinterSetup, WithAPrinterChoosesPaperAndOrientationWithoutPromisingToPrint)
{
    TPlatformWithPrinter platform;
    QString title;
    QStringList buttons;
    ModalScript script;
    // Titles and captions are copied out here because the dialog is closed by the time they are
    // checked.
    script.Then<QPrintDialog>([&](QPrintDialog* dialog) {
        title = dialog->windowTitle();
        auto* box = dialog->findChild<QDialogButtonBox*>();
        ASSERT_NE(box, nullptr);
        for (const QAbstractButton* button : box->buttons())
            buttons << Shown(button);
        auto* properties = dialog->findChild<QPushButton*>(QStringLiteral("properties"));
        ASSERT_NE(properties, nullptr) << "no way to the paper and orientation";
        ASSERT_TRUE(properties->isVisibleTo(dialog)) << "no way to the paper and orientation";
        // Opens the page dialog from inside this answer and returns once the second step has
        // accepted it. Only then is OK pressed, so the paper and orientation are set before the
        // setup is confirmed.
        properties->click();
        box->button(QDialogButtonBox::Ok)->click();
    });
    script.Then<QDialog>([](QDialog* page) {
        auto* landscape = page->findChild<QRadioButton*>(QStringLiteral("landscape"));
        auto* paper = page->findChild<QComboBox*>(QStringLiteral("pageSizeCombo"));
        ASSERT_NE(landscape, nullptr);
        ASSERT_NE(paper, nullptr);
        landscape->click();
        // Looked up by the page size stored with the entry, not by its caption, which may be
        // translated. findData gives -1 when there is no such entry.
        const int a5 = paper->findData(QVariant::fromValue(QPageSize(QPageSize::A5)));
        ASSERT_GE(a5, 0) << "no A5 among the paper sizes";
        paper->setCurrentIndex(a5);
        page->accept();
    });
    platform.RunPrinterSetup(nullptr);
    EXPECT_EQ(title, QStringLiteral("Настройка принтера"));
    EXPECT_FALSE(buttons.contains(QStringLiteral("Печать"))) << buttons.join(u' ').toStdString();
    EXPECT_TRUE(buttons.contains(QStringLiteral("OK"))) << buttons.join(u' ').toStdString();

    // No dialog this time: the script has none left to answer.
    QsciPrinter* printer = platform.PrinterForJob(nullptr);
    ASSERT_NE(printer, nullptr);
    EXPECT_EQ(printer->pageLayout().orientation(), QPageLayout::Landscape);
    EXPECT_EQ(printer->pageLayout().pageSize().id(), QPageSize::A5);
}

// The build folder is laid out like an install: a program built into any of its
// folders finds the help where the installed one does.
TEST(QtPlatformInstalledFile, TheBuildFolderHoldsTheHelpWhereAnInstallDoes)
{
    TQtPlatform platform;
    // Separators are made uniform so that the comparisons can be written with forward slashes on
    // every system.
    const QString help = QDir::fromNativeSeparators(platform.InstalledFile(QStringLiteral("ReadMe.html")));
#ifdef Q_OS_WIN
    // Beside the program.
    EXPECT_EQ(help, QCoreApplication::applicationDirPath() + QStringLiteral("/ReadMe.html"));
#else
    // Just the end of the path is compared, since the part before it depends on where the build
    // folder lies.
    EXPECT_TRUE(help.endsWith(QStringLiteral("/share/marvolt/ReadMe.html"))) << help.toStdString();
#endif
    EXPECT_TRUE(QFileInfo(help).isFile()) << help.toStdString();
}

// Only Step runs here, as in a load waiting for a pipe: it alone must show the window and serve Cancel.
TEST(QtPlatformProgress, AnOperationOfUnknownLengthShowsABusyBarAndCanBeStopped)
{
    TQtPlatform platform;
    const auto progress =
        platform.ShowProgress(nullptr, QStringLiteral("Марвольт"), QStringLiteral("Открытие файла pipe"), true);
    const QDeadlineTimer patience(10000);
    // The loop sleeps without running events itself, so the window can appear only through Step.
    // The time limit ends the loop if it never does, and the check after it reports that.
    while (!ShownProgressDialog() && !patience.hasExpired()) {
        ASSERT_TRUE(progress->Step(0, 0));
        QThread::msleep(10);
    }
    QProgressDialog* dialog = ShownProgressDialog();
    ASSERT_NE(dialog, nullptr);
    // A maximum of zero is how a Qt progress bar shows activity without a known length; here it
    // follows from Step being given a total of 0.
    EXPECT_EQ(dialog->maximum(), 0);
    auto* cancel = dialog->findChild<QPushButton*>();
    ASSERT_NE(cancel, nullptr);
    // Queued rather than clicked directly: it is delivered only when the next Step runs the
    // events, and that same Step must already return false.
    QTimer::singleShot(0, cancel, &QPushButton::click);
    EXPECT_FALSE(progress->Step(0, 0));
}

TEST(QtPlatformHalt, EndsTheProcessWithTheStatus)
{
    // Qt's threads are running, so the child starts afresh instead of forking them half-way.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Covers zero and a non-zero status, so a Halt that ignored its argument would fail one of the
    // two. Each statement runs in a child process, which lets the test itself survive; the empty
    // pattern accepts any error output.
    for (const int status : {0, 3}) {
        TQtPlatform platform;
        EXPECT_EXIT(platform.Halt(status), ::testing::ExitedWithCode(status), "");
    }
}

}  // namespace
