#include "platform/QtPlatform.h"

#include "platform/AngleDialog.h"
#include "platform/DocumentFile.h"
#include "platform/LineDialog.h"
#include "platform/SystemServices.h"

#include "core/Exceptions.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFontDialog>
#include <QFontInfo>
#include <QFormLayout>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinterInfo>
#include <QProcess>
#include <QProgressDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QUrl>
#include <QVBoxLayout>

#include <cstdio>
#include <cstdlib>

namespace {

QMessageBox::Icon IconOf(TMessageIcon icon)
{
    switch (icon) {
    case TMessageIcon::Error: return QMessageBox::Critical;
    case TMessageIcon::Question: return QMessageBox::Question;
    case TMessageIcon::Warning: return QMessageBox::Warning;
    case TMessageIcon::Information: return QMessageBox::Information;
    case TMessageIcon::None: break;
    }
    return QMessageBox::NoIcon;
}

struct ButtonSet {
    QList<QMessageBox::StandardButton> buttons;
    QMessageBox::StandardButton escape;
};

ButtonSet ButtonsOf(TMessageButtons buttons)
{
    switch (buttons) {
    case TMessageButtons::OkCancel: return {{QMessageBox::Ok, QMessageBox::Cancel}, QMessageBox::Cancel};
    case TMessageButtons::YesNoCancel:
        return {{QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel}, QMessageBox::Cancel};
    case TMessageButtons::YesNo: return {{QMessageBox::Yes, QMessageBox::No}, QMessageBox::NoButton};
    case TMessageButtons::Ok: break;
    }
    return {{QMessageBox::Ok}, QMessageBox::Ok};
}

TMessageAnswer AnswerOf(QMessageBox::StandardButton button)
{
    switch (button) {
    case QMessageBox::Yes: return TMessageAnswer::Yes;
    case QMessageBox::No: return TMessageAnswer::No;
    case QMessageBox::Cancel: return TMessageAnswer::Cancel;
    default: return TMessageAnswer::Ok;
    }
}

bool HasWildcard(const QString& name)
{
    return name.contains(u'*') || name.contains(u'?');
}

bool RunFileDialog(QWidget* owner, TFileDialog& dialog, QFileDialog::AcceptMode mode)
{
    QFileDialog fileDialog(owner);
    fileDialog.setAcceptMode(mode);
    fileDialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    const QStringList filters = NameFiltersFromFilter(dialog.Filter);
    fileDialog.setNameFilters(filters);
    if (!filters.isEmpty())
        fileDialog.selectNameFilter(filters.first());
    fileDialog.setDefaultSuffix(dialog.DefaultExt);
    fileDialog.setOption(QFileDialog::DontConfirmOverwrite, !dialog.OverwritePrompt);
    if (!dialog.FileName.isEmpty() && !HasWildcard(dialog.FileName))
        fileDialog.selectFile(dialog.FileName);

    for (;;) {
        if (fileDialog.exec() != QDialog::Accepted || fileDialog.selectedFiles().isEmpty())
            return false;
        const QString chosen = QDir::toNativeSeparators(fileDialog.selectedFiles().first());
        if (dialog.NoReadOnlyReturn && QFileInfo::exists(chosen) && FileIsReadOnly(chosen)) {
            QMessageBox::warning(&fileDialog, fileDialog.windowTitle(),
                                 QStringLiteral("%1\nЭтот файл доступен только для чтения.\n"
                                                "Выберите другое имя файла.")
                                     .arg(chosen));
            continue;
        }
        dialog.FileName = chosen;
        return true;
    }
}

// The sixteen colours a font can take, as the system's font dialog offers them.
const std::pair<const char*, QRgb> FontColours[] = {
    {"Черный", 0x000000},      {"Бордовый", 0x800000},  {"Зеленый", 0x008000},     {"Оливковый", 0x808000},
    {"Темно-синий", 0x000080}, {"Фиолетовый", 0x800080}, {"Сине-зеленый", 0x008080}, {"Серый", 0x808080},
    {"Серебристый", 0xC0C0C0}, {"Красный", 0xFF0000},   {"Ярко-зеленый", 0x00FF00}, {"Желтый", 0xFFFF00},
    {"Синий", 0x0000FF},       {"Лиловый", 0xFF00FF},   {"Голубой", 0x00FFFF},      {"Белый", 0xFFFFFF},
};

// Operations that last longer than this show their progress.
constexpr int ProgressAfterMs = 500;
constexpr int ProgressSteps = 1000;

// Qt's progress dialog, which shows itself once the operation has lasted long enough.
// Escape and the close button stop only an operation that may be stopped.
class TProgressDialog : public QProgressDialog, public TProgress {
public:
    TProgressDialog(QWidget* owner, const QString& caption, const QString& text, bool cancellable)
        : QProgressDialog(text, cancellable ? QStringLiteral("Отмена") : QString(), 0, ProgressSteps, owner),
          cancellable_(cancellable)
    {
        setWindowTitle(caption);
        setWindowModality(Qt::WindowModal);
        setMinimumDuration(ProgressAfterMs);
        // Starts the clock.
        setValue(0);
    }

    bool Step(qint64 done, qint64 total) override
    {
        if (total > 0) {
            setValue(static_cast<int>(done * ProgressSteps / total));
            return !wasCanceled();
        }
        // A pipe's end is unknown: a busy bar, and the window's own timer and Cancel are
        // served here, as setValue serves them only when the value changes.
        if (maximum() != 0)
            setRange(0, 0);
        QCoreApplication::processEvents();
        return !wasCanceled();
    }

    void reject() override
    {
        if (cancellable_)
            cancel();
    }

protected:
    void closeEvent(QCloseEvent* event) override
    {
        if (cancellable_)
            QProgressDialog::closeEvent(event);
        else
            event->ignore();
    }

private:
    bool cancellable_;
};

}  // namespace

QStringList NameFiltersFromFilter(const QString& filter)
{
    static const QRegularExpression trailingPatterns(QStringLiteral("\\s*\\([^()]*\\)\\s*$"));
    const QStringList parts = filter.split(u'|');
    QStringList result;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns = parts[i + 1].split(u';', Qt::SkipEmptyParts);
        // "*.*" means every file on Windows; here it would miss names without a dot.
        for (QString& pattern : patterns)
            if (pattern.trimmed() == QLatin1String("*.*"))
                pattern = QStringLiteral("*");
        QString name = parts[i];
        name.remove(trailingPatterns);
        result << QStringLiteral("%1 (%2)").arg(name, patterns.join(u' '));
    }
    return result;
}

TMessageAnswer TQtPlatform::MessageBox(QWidget* owner, const QString& text, const QString& caption,
                                       TMessageButtons buttons, TMessageIcon icon)
{
    QMessageBox box(IconOf(icon), caption, text, QMessageBox::NoButton, owner);
    const ButtonSet set = ButtonsOf(buttons);
    for (QMessageBox::StandardButton button : set.buttons)
        box.addButton(button);
    box.setDefaultButton(set.buttons.first());
    if (set.escape != QMessageBox::NoButton)
        box.setEscapeButton(set.escape);
    box.exec();
    return AnswerOf(box.standardButton(box.clickedButton()));
}

int TQtPlatform::AskChoice(QWidget* owner, const TChoiceBox& choice)
{
    QMessageBox box(IconOf(choice.Icon), choice.Caption, choice.Text, QMessageBox::NoButton, owner);
    QList<QPushButton*> buttons;
    for (const QString& caption : choice.Buttons)
        buttons << box.addButton(caption, QMessageBox::ActionRole);
    box.setDefaultButton(buttons.value(choice.Default));
    box.setEscapeButton(buttons.value(choice.Escape));
    box.exec();
    const auto chosen = buttons.indexOf(qobject_cast<QPushButton*>(box.clickedButton()));
    return chosen < 0 ? choice.Escape : static_cast<int>(chosen);
}

bool TQtPlatform::RunOpenDialog(QWidget* owner, TFileDialog& dialog)
{
    return RunFileDialog(owner, dialog, QFileDialog::AcceptOpen);
}

bool TQtPlatform::RunSaveDialog(QWidget* owner, TFileDialog& dialog)
{
    return RunFileDialog(owner, dialog, QFileDialog::AcceptSave);
}

// Qt's font dialog offers no colour, so it is framed with a colour choice of our own.
bool TQtPlatform::RunFontDialog(QWidget* owner, TFontDialog& dialog)
{
    QDialog frame(owner);
    frame.setWindowTitle(QStringLiteral("Шрифт"));
    auto* fonts = new QFontDialog(&frame);
    fonts->setWindowFlags(Qt::Widget);
    fonts->setOptions(QFontDialog::NoButtons | QFontDialog::DontUseNativeDialog);
    // Enter and Escape in the chooser end it as a dialog of its own, which would
    // only hide it inside the frame: they end the frame instead.
    QObject::connect(fonts, &QDialog::finished, &frame, &QDialog::done);
    // The chooser lists installed families and their own style names only: a
    // family the system stands another in for, as Liberation Serif for Times New
    // Roman, is shown as the one drawn, in the style drawn, so that OK without a
    // change keeps the font as it is drawn.
    const QFontInfo drawn(dialog.Font);
    QFont shown = dialog.Font;
    shown.setFamily(drawn.family());
    shown.setStyleName(drawn.styleName());
    fonts->setCurrentFont(shown);
    auto* colours = new QComboBox(&frame);
    for (const auto& [name, rgb] : FontColours) {
        QPixmap swatch(16, 16);
        swatch.fill(QColor(rgb));
        colours->addItem(QIcon(swatch), QString::fromUtf8(name), QColor(rgb));
    }
    const int current = colours->findData(dialog.Color);
    colours->setCurrentIndex(current < 0 ? 0 : current);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &frame);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &frame, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &frame, &QDialog::reject);
    auto* colourRow = new QFormLayout;
    colourRow->addRow(QStringLiteral("Цвет:"), colours);
    auto* layout = new QVBoxLayout(&frame);
    layout->addWidget(fonts);
    layout->addLayout(colourRow);
    layout->addWidget(buttons);
    if (frame.exec() != QDialog::Accepted)
        return false;
    dialog.Font = fonts->currentFont();
    dialog.Color = colours->currentData().value<QColor>();
    return true;
}

bool TQtPlatform::RunLineDialog(QWidget* owner, TLineDialog& dialog)
{
    TLineNumberDialog lineDialog(owner, dialog);
    return lineDialog.exec() == QDialog::Accepted;
}

bool TQtPlatform::RunAngleDialog(QWidget* owner, TAngleDialog& dialog)
{
    TAngleFormDialog angleDialog(owner, dialog);
    return angleDialog.exec() == QDialog::Accepted;
}

void TQtPlatform::RunPrinterSetup(QWidget* owner)
{
    QsciPrinter& printer = Printer();
    if (PrintsToFile()) {
        RunPrintDialog(owner);
        return;
    }
    // Qt's print dialog as a setup: it chooses the printer, its paper and
    // orientation for the next print, and prints nothing, so it does not say Print.
    QPrintDialog dialog(&printer, owner);
    dialog.setOptions(QAbstractPrintDialog::PrintShowPageSize);
    dialog.setWindowTitle(QStringLiteral("Настройка принтера"));
    if (auto* buttons = dialog.findChild<QDialogButtonBox*>())
        buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
    dialog.exec();
}

QsciPrinter* TQtPlatform::PrinterForJob(QWidget* owner)
{
    QsciPrinter& printer = Printer();
    if (PrintsToFile() && printer.outputFileName().isEmpty() &&
        (!RunPrintDialog(owner) || printer.outputFileName().isEmpty()))
        return nullptr;
    return &printer;
}

bool TQtPlatform::RunPrintDialog(QWidget* owner)
{
    QPrintDialog dialog(&Printer(), owner);
    dialog.setOptions(QAbstractPrintDialog::PrintToFile);
    return dialog.exec() == QDialog::Accepted;
}

QsciPrinter& TQtPlatform::Printer()
{
    if (!printer_) {
        printsToFile_ = !PrinterInstalled();
        printer_ = std::make_unique<QsciPrinter>(QPrinter::HighResolution);
        // Where the program's own platform always has a PDF printer, a Linux
        // desktop may have no printer at all; Qt's PDF output stands in for one.
        if (printsToFile_)
            printer_->setOutputFormat(QPrinter::PdfFormat);
    }
    return *printer_;
}

bool TQtPlatform::PrinterInstalled() const
{
    if (QPrinterInfo::availablePrinterNames().isEmpty())
        return false;
    if (QPrinterInfo::defaultPrinter().isNull())
        throw Exception("There is no default printer currently selected");
    return true;
}

bool TQtPlatform::PrintsToFile() const
{
    return printsToFile_;
}

std::unique_ptr<TProgress> TQtPlatform::ShowProgress(QWidget* owner, const QString& caption, const QString& text,
                                                     bool cancellable)
{
    return std::make_unique<TProgressDialog>(owner, caption, text, cancellable);
}

void TQtPlatform::OpenFile(const QString& path)
{
    QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

QString TQtPlatform::InstalledFile(const QString& name)
{
    return QDir::toNativeSeparators(QDir::cleanPath(InstalledFolder() + u'/' + name));
}

bool TQtPlatform::StartProgram(const QString& program)
{
    return QProcess::startDetached(ProgramFor(program), {});
}

QTime TQtPlatform::CurrentTime()
{
    return QTime::currentTime();
}

QDate TQtPlatform::CurrentDate()
{
    return QDate::currentDate();
}

void TQtPlatform::Halt(int exitCode)
{
    // Nothing is left to write once a command ends the program, and tearing
    // down Qt's globals from inside a running event loop is not safe.
    std::fflush(nullptr);
    std::_Exit(exitCode);
}
