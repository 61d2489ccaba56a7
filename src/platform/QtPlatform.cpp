#include "platform/QtPlatform.h"

#include "platform/DocumentFile.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>

#include <cstdio>
#include <cstdlib>

namespace {

QMessageBox::Icon IconOf(int flags)
{
    switch (flags & 0xF0) {
    case MessageBoxFlags::IconError: return QMessageBox::Critical;
    case MessageBoxFlags::IconQuestion: return QMessageBox::Question;
    case MessageBoxFlags::IconWarning: return QMessageBox::Warning;
    case MessageBoxFlags::IconInformation: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
    }
}

struct ButtonSet {
    QList<QMessageBox::StandardButton> buttons;
    QMessageBox::StandardButton escape;
};

ButtonSet ButtonsOf(int flags)
{
    switch (flags & 0x0F) {
    case MessageBoxFlags::OkCancel: return {{QMessageBox::Ok, QMessageBox::Cancel}, QMessageBox::Cancel};
    case MessageBoxFlags::YesNoCancel:
        return {{QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel}, QMessageBox::Cancel};
    case MessageBoxFlags::YesNo: return {{QMessageBox::Yes, QMessageBox::No}, QMessageBox::NoButton};
    default: return {{QMessageBox::Ok}, QMessageBox::Ok};
    }
}

int AnswerOf(QMessageBox::StandardButton button)
{
    switch (button) {
    case QMessageBox::Yes: return MessageBoxAnswer::Yes;
    case QMessageBox::No: return MessageBoxAnswer::No;
    case QMessageBox::Cancel: return MessageBoxAnswer::Cancel;
    default: return MessageBoxAnswer::Ok;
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

int TQtPlatform::MessageBox(QWidget* owner, const QString& text, const QString& caption, int flags)
{
    QMessageBox box(IconOf(flags), caption, text, QMessageBox::NoButton, owner);
    const ButtonSet set = ButtonsOf(flags);
    for (QMessageBox::StandardButton button : set.buttons)
        box.addButton(button);
    box.setDefaultButton(set.buttons.first());
    if (set.escape != QMessageBox::NoButton)
        box.setEscapeButton(set.escape);
    box.exec();
    return AnswerOf(box.standardButton(box.clickedButton()));
}

bool TQtPlatform::RunOpenDialog(QWidget* owner, TFileDialog& dialog)
{
    return RunFileDialog(owner, dialog, QFileDialog::AcceptOpen);
}

bool TQtPlatform::RunSaveDialog(QWidget* owner, TFileDialog& dialog)
{
    return RunFileDialog(owner, dialog, QFileDialog::AcceptSave);
}

void TQtPlatform::Halt(int exitCode)
{
    // Nothing is left to write once a command ends the program, and tearing
    // down Qt's globals from inside a running event loop is not safe.
    std::fflush(nullptr);
    std::_Exit(exitCode);
}
