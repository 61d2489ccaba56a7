// Large Windows-1251 coordinate files through the real open, find, replace, typing and save commands,
// beside baselines measured in the same run: reading the file, decoding it, encoding and
// writing it, and a bare QPlainTextEdit. Every measurement runs in a fresh process of its own
// (this program started again with --measure), so that its peak memory and its first touches
// of new memory are its own. Times are the best of the runs, memory the highest.
//
//   bench_large_documents [--sizes 10,100] [--gigabyte] [--runs 3]
//
// Then a 10 MB file on one line and field notes whose lines all wrap, beside the system's
// QScintilla in the child program bench_stock_editor, and a 100 MB file on one line when 100
// is among the sizes; and a traverse sheet whose column of a million directions is converted
// from D/M/S to degrees, beside its own open.
//
// The last lines give the figures of the 100 MB file (or of the largest one measured), then
// those of the long line and the field notes, as "name value". Peak memory comes from
// /proc/self/status, so the program runs on Linux.

#include "Measuring.h"
#include "core/TextEncoding.h"
#include "core/Utf8.h"
#include "document/Document.h"
#include "platform/Application.h"
#include "platform/JournalFile.h"
#include "support/ScriptedPlatform.h"
#include "ui/FindDialog.h"
#include "ui/MarvoltU.h"
#include "ui/ReplaceDialog.h"
#include "widgets/RichEdit.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStatusBar>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QProcess>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QEventLoop>

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

using Figures = std::map<std::string, double>;

constexpr double kMega = 1e6;

// A unique point near the end of every file; the misses share its start, so they fail late.
constexpr std::string_view kNearEndLine = "Пункт ГГС Дубки\t6000000,000\t2000000,000\t100,00\r\n";
constexpr std::string_view kNearEndSameCase = "Пункт ГГС Дубки";
constexpr std::string_view kNearEndOtherCase = "пункт ггс дубки";
constexpr std::string_view kMissSameCase = "Пункт ГГС Липки";
constexpr std::string_view kMissOtherCase = "ПУНКТ ГГС ЛИПКИ";

constexpr int kKeystrokes = 21;
// Typed into the file with its recovery journal on.
constexpr int kJournalKeystrokes = 1000;
// Narrower than a coordinate line.
constexpr int kNarrowWidth = 200;

// The rest over which the processor time of an idle editor is measured, in milliseconds.
constexpr int kRest = 5000;

// From this size on a file is measured once, without the QPlainTextEdit that would need
// minutes and many gigabytes.
constexpr double kHugeMegabytes = 500;

// ---- Measurements, each in its own process --------------------------------------------------

// The process's resident memory now, and its peak since the last reset, in bytes.
double StatusBytes(std::string_view field)
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with(field) && line.size() > field.size() && line[field.size()] == ':')
            return std::strtod(line.c_str() + field.size() + 1, nullptr) * 1024;
    }
    return std::nan("");
}

double ResidentBytes() { return StatusBytes("VmRSS"); }
double PeakBytes() { return StatusBytes("VmHWM"); }

// Lowers the peak to the present resident size, so what follows is measured from here.
void ResetPeak()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

void WriteDurably(const QString& path, const std::string& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes.data(), qint64(bytes.size())) != qint64(bytes.size()) ||
        !file.flush() || ::fdatasync(file.handle()) != 0) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        std::exit(1);
    }
}

// The file's bytes in one read into memory taken at once: the floor of any open.
std::string ReadWholeFile(const QString& path)
{
    QFile file(path);
    std::string bytes(static_cast<std::size_t>(std::max<qint64>(file.size(), 0)), '\0');
    if (!file.open(QIODevice::ReadOnly) || file.read(bytes.data(), qint64(bytes.size())) != qint64(bytes.size())) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(path));
        std::exit(1);
    }
    return bytes;
}

int MeasureBaseline(const std::string& kind, const QString& path, const QString& work)
{
    if (kind == "read") {
        std::string bytes;
        Report("seconds", Time([&] { bytes = ReadWholeFile(path); }));
    } else if (kind == "decode") {
        const std::string bytes = ReadWholeFile(path);
        std::string text;
        Report("seconds", Time([&] { text = DecodeText(bytes); }));
    } else if (kind == "read_decode") {
        std::string bytes, text;
        Report("seconds", Time([&] {
                   bytes = ReadWholeFile(path);
                   text = DecodeText(bytes);
               }));
    } else if (kind == "open_limit") {
        // The limit of an open: the read and the decode, in the file's encoding decided beforehand,
        // into memory that is already touched, so that neither pays for its first touch. For
        // UTF-8 the decode is the validation and the copy.
        QFile file(path);
        std::string bytes(static_cast<std::size_t>(std::max<qint64>(file.size(), 0)), '\0');
        std::string text(TTextDecoder::Room(bytes.size()), '\0');
        if (!file.open(QIODevice::ReadOnly))
            return 1;
        TEncodingDetector detector;
        detector.Feed(ReadWholeFile(path));
        const TFileEncoding encoding = detector.Result();
        Report("seconds", Time([&] {
                   if (!file.seek(0) || file.read(bytes.data(), qint64(bytes.size())) != qint64(bytes.size()))
                       std::exit(1);
                   TTextDecoder decoder(encoding);
                   const std::size_t length = decoder.Decode(bytes, text.data());
                   text.resize(length + decoder.Finish(text.data() + length));
               }));
    } else if (kind == "encode_write") {
        // Durably, as a save must be: the file reaches the disk before the time stops. In the
        // file's own encoding, as the save writes it.
        const std::string bytes = ReadWholeFile(path);
        TEncodingDetector detector;
        detector.Feed(bytes);
        const TFileEncoding encoding = detector.Result();
        const std::string text = DecodeText(bytes, encoding);
        const QString target = QDir(work).filePath(QStringLiteral("encoded.txt"));
        QFile::remove(target);
        Report("seconds", Time([&] { WriteDurably(target, EncodeText(text, encoding)); }));
        QFile::remove(target);
    } else {
        return 2;
    }
    return 0;
}

int MeasurePlainTextEdit(const QString& path)
{
    QPlainTextEdit editor;
    PaintWatch watch(editor.viewport());
    ShowAndSettle(&editor, watch);
    // Given the text: its own copy is not counted against the editor.
    QString text = QString::fromStdString(DecodeText(ReadWholeFile(path)));
    const double empty = ResidentBytes();
    ResetPeak();
    Report("open_seconds", watch.Time([&] {
               editor.setPlainText(text);
               text.clear();
           }));
    Report("peak_bytes", PeakBytes() - empty);
    return 0;
}

// Keystrokes at the caret, each timed until it is painted.
std::vector<double> TypeKeys(TRichEdit* editor, PaintWatch& watch)
{
    return TypeDigits(editor, watch, kKeystrokes);
}

// The Open command to the first paint of the text.
void OpenTimed(TMarvoltMain& window, TScriptedPlatform& platform, PaintWatch& watch, const QString& path)
{
    platform.dialogAnswers.push_back(path);
    platform.progressAnswers.push_back(std::nullopt);
    Report("open_seconds", watch.Time([&] { window.FileOpenClick(); }));
}

// Save As into saved.txt of the work folder.
void SaveTimed(TMarvoltMain& window, TScriptedPlatform& platform, const QString& work)
{
    const QString saved = QDir(work).filePath(QStringLiteral("saved.txt"));
    QFile::remove(saved);
    platform.dialogAnswers.push_back(saved);
    platform.progressAnswers.push_back(std::nullopt);
    Report("save_seconds", Time([&] { window.FileSaveAsClick(); }));
}

// Open and save alone, for files whose other figures the coordinate lists give.
int MeasureOpenSave(const QString& path, const QString& work)
{
    auto scripted = std::make_unique<TScriptedPlatform>();
    TScriptedPlatform& platform = *scripted;
    Application()->SetPlatform(std::move(scripted));
    TMarvoltMain window(nullptr);
    PaintWatch watch(window.MainMemo->viewport());
    ShowAndSettle(&window, watch);
    OpenTimed(window, platform, watch, path);
    SaveTimed(window, platform, work);
    return 0;
}

int MeasureOurs(const QString& path, const QString& work)
{
    auto scripted = std::make_unique<TScriptedPlatform>();
    TScriptedPlatform& platform = *scripted;
    Application()->SetPlatform(std::move(scripted));
    TMarvoltMain window(nullptr);
    TRichEdit* editor = window.MainMemo;
    PaintWatch watch(editor->viewport());
    ShowAndSettle(&window, watch);
    const double empty = ResidentBytes();
    ResetPeak();

    OpenTimed(window, platform, watch, path);
    Report("open_peak_bytes", PeakBytes() - empty);
    Report("text_bytes", double(editor->Document().Text().size()));

    struct Find {
        const char* name;
        std::string_view what;
        bool matchCase;
    };
    for (const Find& find : {Find{"find_miss_case", kMissSameCase, true},
                             Find{"find_miss_nocase", kMissOtherCase, false},
                             Find{"find_near_end_case", kNearEndSameCase, true},
                             Find{"find_near_end_nocase", kNearEndOtherCase, false}}) {
        window.MainFindDialog->SetFindText(QString::fromUtf8(find.what.data(), qsizetype(find.what.size())));
        window.MainFindDialog->SetMatchCase(find.matchCase);
        window.MainFindDialog->SetWholeWord(false);
        double best = INFINITY;
        for (int run = 0; run < 3; ++run) {
            editor->Select(0, 0);
            best = std::min(best, Time([&] { window.FindNextClick(); }));
        }
        // A miss reads the whole text; a find reads up to the occurrence.
        const bool found = editor->SelectionEnd() != 0;
        const double scanned = double(found ? editor->SelectionEnd() : editor->Document().Text().size());
        Report((std::string(find.name) + "_seconds").c_str(), best);
        Report((std::string(find.name) + "_mbps").c_str(), scanned / kMega / best);
        Report((std::string(find.name) + "_found").c_str(), found);
    }

    SaveTimed(window, platform, work);
    Report("save_peak_bytes", PeakBytes() - empty);

    // Every decimal comma becomes a point, millions of replacements as one undo step, and Undo
    // brings the commas back; the rest goes on with the text as opened. The peak counts the
    // text kept for Undo and the new one. It runs twice and the faster counts, as the open is
    // timed on memory that the baselines' processes have just freed: the first meets memory freed
    // seconds before, which a virtual machine's host may have taken back (its first touch then
    // costs more than the work), the second the memory that Undo of the first has just freed.
    // The first is reported as well.
    const std::string_view text = editor->Document().Text();
    Report("replace_all_count", double(std::count(text.begin(), text.end(), ',')));
    window.MainReplaceDialog->SetFindText(QStringLiteral(","));
    window.MainReplaceDialog->SetReplaceText(QStringLiteral("."));
    ResetPeak();
    const double first = watch.Time([&] { window.MainReplaceDialogReplaceAll(); });
    Report("replace_all_undo_seconds", watch.Time([&] { window.EditUndoClick(); }));
    const double second = watch.Time([&] { window.MainReplaceDialogReplaceAll(); });
    Report("replace_all_peak_bytes", PeakBytes() - empty);
    watch.Time([&] { window.EditUndoClick(); });
    Report("replace_all_first_seconds", first);
    Report("replace_all_seconds", std::min(first, second));
    // The figures that follow count from here.
    ResetPeak();

    Report("jump_end_seconds", watch.Time([&] { PressKey(editor, Qt::Key_End, Qt::ControlModifier, {}); }));
    const std::vector<double> atEnd = TypeKeys(editor, watch);
    Report("keystroke_end_median_seconds", Median(atEnd));
    Report("keystroke_end_max_seconds", *std::max_element(atEnd.begin(), atEnd.end()));
    watch.Time([&] { editor->setCursorPosition(editor->lines() / 2, 0); });
    const std::vector<double> inMiddle = TypeKeys(editor, watch);
    Report("keystroke_middle_first_seconds", inMiddle.front());
    Report("keystroke_middle_median_seconds", Median(inMiddle));

    // Every coordinate line fits the window: nothing needs wrapping.
    Report("wrap_on_seconds", watch.Time([&] { window.EditPerenosClick(); }));
    const std::vector<double> wrapOn = TypeKeys(editor, watch);
    Report("keystroke_wrap_on_median_seconds", Median(wrapOn));
    Report("keystroke_wrap_on_max_seconds", *std::max_element(wrapOn.begin(), wrapOn.end()));
    QScrollBar* scrollBar = editor->verticalScrollBar();
    Report("wrap_on_scroll_start_seconds", watch.Time([&] { scrollBar->setValue(0); }));
    Report("wrap_on_jump_end_seconds", watch.Time([&] { PressKey(editor, Qt::Key_End, Qt::ControlModifier, {}); }));

    // A window narrower than the lines: Scintilla wraps them all, in the background. A keystroke
    // at the end first moves the text's gap there from the middle, a cost measured above of its
    // own, so that the keystrokes while wrapping wait only on the wrapping.
    TypeDigits(editor, watch, 1);
    Report("narrow_seconds", watch.Time([&] { window.resize(kNarrowWidth, window.height()); }));
    const std::vector<double> wrapping = TypeKeys(editor, watch);
    Report("keystroke_wrapping_median_seconds", Median(wrapping));
    Report("keystroke_wrapping_max_seconds", *std::max_element(wrapping.begin(), wrapping.end()));
    Report("wrap_scroll_start_seconds", watch.Time([&] { scrollBar->setValue(0); }));
    Report("wrap_peak_bytes", PeakBytes() - empty);
    // A caret key beyond the wrapped lines wraps the lines it shows; the rest goes on in the background.
    Report("wrap_jump_end_seconds", watch.Time([&] { PressKey(editor, Qt::Key_End, Qt::ControlModifier, {}); }));
    return 0;
}

// The main window on the scripted platform, shown, with a document opened through File, Open.
class OpenedWindow {
public:
    explicit OpenedWindow(const QString& path)
    {
        auto scripted = std::make_unique<TScriptedPlatform>();
        scripted->dialogAnswers.push_back(path);
        scripted->progressAnswers.push_back(std::nullopt);
        Application()->SetPlatform(std::move(scripted));
        window = std::make_unique<TMarvoltMain>(nullptr);
        editor = window->MainMemo;
        watch = std::make_unique<PaintWatch>(editor->viewport());
        ShowAndSettle(window.get(), *watch);
        emptyBytes = ResidentBytes();
        ResetPeak();
        openSeconds = watch->Time([&] { window->FileOpenClick(); });
    }

    std::unique_ptr<TMarvoltMain> window;
    TRichEdit* editor;
    std::unique_ptr<PaintWatch> watch;
    // The memory of the editor shown empty, which the peaks count from.
    double emptyBytes;
    double openSeconds;
};

// The traverse sheet of GenerateTraverseFile.
constexpr std::size_t kTraverseLines = 1'000'000;
constexpr long kDirectionColumn = 8;
constexpr long kDirectionWidth = 11;

// The column of directions selected from the first line to the last, in a font whose characters
// are all as wide, and converted to degrees. As Replace all, it runs twice with Undo between and
// the faster counts; the peak, above an empty editor, counts the text kept for Undo and the new one.
int MeasureAngles(const QString& path)
{
    auto scripted = std::make_unique<TScriptedPlatform>();
    TScriptedPlatform& platform = *scripted;
    Application()->SetPlatform(std::move(scripted));
    TMarvoltMain window(nullptr);
    TRichEdit* editor = window.MainMemo;
    PaintWatch watch(editor->viewport());
    ShowAndSettle(&window, watch);
    // The sheet is written with decimal commas, as Russian regional settings read them.
    SetDecimalSeparator(',');
    const double empty = ResidentBytes();
    OpenTimed(window, platform, watch, path);
    editor->SetTextFont(QFont(QStringLiteral("Liberation Mono"), 10), Qt::black);
    const auto at = [editor](unsigned long line, long column) {
        return editor->SendScintilla(QsciScintillaBase::SCI_FINDCOLUMN, line, column);
    };
    // What the conversion adds to the sheet as opened and selected (Scintilla keeps 32 bytes for
    // each line of a rectangular selection).
    double selected = 0;
    const auto convert = [&] {
        editor->SendScintilla(QsciScintillaBase::SCI_SETRECTANGULARSELECTIONANCHOR, at(0, kDirectionColumn));
        editor->SendScintilla(QsciScintillaBase::SCI_SETRECTANGULARSELECTIONCARET,
                              at(kTraverseLines - 1, kDirectionColumn + kDirectionWidth));
        watch.Time([] { QCoreApplication::processEvents(); });
        selected = ResidentBytes();
        platform.angleAnswers.push_back(TAngleDialog{TAngleUnit::Dms, TAngleUnit::Degrees, false, 1});
        double command = 0;
        const double painted = watch.Time([&] { command = Time([&] { window.ToolsAnglesClick(); }); });
        Report("angles_command_seconds", command);
        return painted;
    };
    ResetPeak();
    const double first = convert();
    const QString status = window.statusBar()->currentMessage();
    Report("angles_added_peak_bytes", PeakBytes() - selected);
    watch.Time([&] { window.EditUndoClick(); });
    const double second = convert();
    Report("angles_peak_bytes", PeakBytes() - empty);
    Report("angles_first_seconds", first);
    Report("angles_seconds", std::min(first, second));
    // "Переведено углов: 1 000 000", and what was refused, if any.
    const auto count = [&status](const QString& pattern) {
        const QRegularExpressionMatch match = QRegularExpression(pattern).match(status);
        return match.hasMatch() ? match.captured(1).remove(u' ').toDouble() : 0.0;
    };
    Report("angles_converted", count(QStringLiteral("Переведено углов: ([0-9 ]+)")));
    Report("angles_refused", count(QStringLiteral("не переведено: ([0-9 ]+)")));
    Report("file_bytes", double(QFileInfo(path).size()));
    return 0;
}

// The processor time of this process, user and system, in seconds.
double ProcessorSeconds()
{
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// A document of one long line: open, typing in its middle and at its end, and the processor
// time at rest with the caret blinking.
int MeasureLongLine(const QString& path)
{
    OpenedWindow opened(path);
    TRichEdit* editor = opened.editor;
    Report("open_seconds", opened.openSeconds);
    Report("open_peak_bytes", PeakBytes() - opened.emptyBytes);
    const std::string_view text = editor->Document().Text();
    std::size_t middle = text.size() / 2;
    while (middle < text.size() && IsContinuationByte(static_cast<unsigned char>(text[middle])))
        ++middle;
    opened.watch->Time([&] { editor->SendScintilla(QsciScintillaBase::SCI_GOTOPOS, static_cast<unsigned long>(middle)); });
    const std::vector<double> inMiddle = TypeKeys(editor, *opened.watch);
    Report("keystroke_middle_median_seconds", Median(inMiddle));
    Report("keystroke_middle_max_seconds", *std::max_element(inMiddle.begin(), inMiddle.end()));
    Report("peak_bytes", PeakBytes() - opened.emptyBytes);
    opened.watch->Time([&] { PressKey(editor, Qt::Key_End, Qt::ControlModifier, {}); });
    const std::vector<double> atEnd = TypeKeys(editor, *opened.watch);
    Report("keystroke_end_median_seconds", Median(atEnd));
    Report("keystroke_end_max_seconds", *std::max_element(atEnd.begin(), atEnd.end()));

    opened.window->activateWindow();
    editor->setFocus();
    QEventLoop rest;
    QTimer::singleShot(std::chrono::milliseconds(kRest), &rest, &QEventLoop::quit);
    const double before = ProcessorSeconds();
    rest.exec();
    Report("idle_cpu_percent", (ProcessorSeconds() - before) / (kRest / 1e3) * 100);
    return 0;
}

// Field notes whose every line wraps: word wrap on, then Ctrl+End and typing there.
int MeasureWrapEnd(const QString& path)
{
    OpenedWindow opened(path);
    TRichEdit* editor = opened.editor;
    opened.watch->Time([&] { opened.window->EditPerenosClick(); });
    // Scintilla's wrapping goes on once a paint has shown a line too wide.
    opened.watch->Time([&] { QCoreApplication::processEvents(); editor->viewport()->update(); });
    Report("wrap_end_seconds", opened.watch->Time([&] { PressKey(editor, Qt::Key_End, Qt::ControlModifier, {}); }));
    Report("keystroke_after_wrap_end_median_seconds", Median(TypeKeys(editor, *opened.watch)));
    return 0;
}

// The recovery journal: keystrokes typed into the file, the journal's size after them, and the
// recovery by a window started after the first one is dropped as a kill would drop it, beside
// the open of the same file in the same process.
int MeasureJournal(const QString& path)
{
    // The journals that the other measurements' windows left behind would be offered first.
    QDir(RecoveryFolder()).removeRecursively();
    auto scripted = std::make_unique<TScriptedPlatform>();
    TScriptedPlatform& platform = *scripted;
    Application()->SetPlatform(std::move(scripted));
    auto window = std::make_unique<TMarvoltMain>(nullptr);
    std::string text;
    {
        TRichEdit* editor = window->MainMemo;
        PaintWatch watch(editor->viewport());
        ShowAndSettle(window.get(), watch);
        OpenTimed(*window, platform, watch, path);
        editor->Select(editor->Document().Text().size() / 2, 0);
        const std::vector<double> typed = TypeDigits(editor, watch, kJournalKeystrokes);
        Report("keystroke_median_seconds", Median(typed));
        Report("keystroke_max_seconds", *std::max_element(typed.begin(), typed.end()));
        double journal = 0;
        for (const QFileInfo& file : QDir(RecoveryFolder()).entryInfoList({QStringLiteral("*.journal")}, QDir::Files))
            journal += double(file.size());
        Report("journal_bytes", journal);
        text = window->MainDocument->Text();
    }
    window.reset();
    TMarvoltMain recovering(nullptr);
    PaintWatch watch(recovering.MainMemo->viewport());
    ShowAndSettle(&recovering, watch);
    platform.choiceAnswers.push_back(QStringLiteral("Восстановить"));
    platform.progressAnswers.push_back(std::nullopt);
    Report("recover_seconds", watch.Time([&] { recovering.RecoverJournals(); }));
    if (recovering.MainDocument->Text() != text) {
        std::fprintf(stderr, "the recovered text differs from the text typed\n");
        return 1;
    }
    return 0;
}

int Measure(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const std::string kind = argv[2];
    const QString path = QString::fromLocal8Bit(argv[3]);
    const QString work = QString::fromLocal8Bit(argv[4]);
    if (kind == "plain" || kind == "ours" || kind == "ours_long_line" || kind == "ours_wrap_end" ||
        kind == "ours_open_save" || kind == "ours_angles" || kind == "journal") {
        TApplication application(argc, argv);
        application.Initialize();
        if (kind == "journal")
            return MeasureJournal(path);
        if (kind == "ours_open_save")
            return MeasureOpenSave(path, work);
        if (kind == "ours_long_line")
            return MeasureLongLine(path);
        if (kind == "ours_wrap_end")
            return MeasureWrapEnd(path);
        if (kind == "ours_angles")
            return MeasureAngles(path);
        return kind == "plain" ? MeasurePlainTextEdit(path) : MeasureOurs(path, work);
    }
    return MeasureBaseline(kind, path, work);
}

// ---- The run: files, processes and the table ------------------------------------------------

// A generated file of whole lines, written a chunk at a time up to its size. The program ends
// when the file cannot be created.
class LinesFile {
public:
    LinesFile(const QString& path, std::size_t size) : file_(path), size_(size)
    {
        if (!file_.open(QIODevice::WriteOnly)) {
            std::fprintf(stderr, "cannot create %s\n", qPrintable(path));
            std::exit(1);
        }
    }

    bool Full() const { return full_; }
    std::size_t Written() const { return written_; }

    // Writes the chunk's lines that fit within the size.
    void Write(std::string bytes)
    {
        if (written_ + bytes.size() > size_)
            bytes.resize(bytes.rfind('\n', size_ - written_) + 1);
        file_.write(bytes.data(), qint64(bytes.size()));
        written_ += bytes.size();
        full_ = bytes.empty() || written_ >= size_;
    }

private:
    QFile file_;
    std::size_t size_;
    std::size_t written_ = 0;
    bool full_ = false;
};

// A surveyor's coordinate list: a Cyrillic point name and number, then easting, northing and
// height with decimal commas, tab-separated, CR LF line breaks; written in Windows-1251.
void GenerateCoordinateFile(const QString& path, std::size_t size)
{
    static constexpr std::array<std::string_view, 8> names = {"Пункт", "Репер", "Марка", "Станция",
                                                             "Пикет", "Опора", "Колодец", "Угол здания"};
    LinesFile file(path, size);
    std::mt19937 random(20240601);
    const auto digits = [&](unsigned count) {
        std::string text;
        for (unsigned i = 0; i < count; ++i)
            text += char('0' + random() % 10);
        return text;
    };
    bool nearEndWritten = false;
    std::string text;
    while (!file.Full()) {
        text.clear();
        while (text.size() < (1u << 20)) {
            text += names[random() % names.size()];
            text += ' ' + std::to_string(1 + random() % 9999);
            text += "\t6" + digits(6) + ',' + digits(3);
            text += "\t2" + digits(6) + ',' + digits(3);
            text += '\t' + std::to_string(random() % 300) + ',' + digits(2) + "\r\n";
        }
        std::string bytes = EncodeText(text);
        const std::size_t nearEnd = size * 49 / 50;
        if (!nearEndWritten && file.Written() + bytes.size() >= nearEnd) {
            const std::size_t lineStart = bytes.rfind('\n', nearEnd - file.Written()) + 1;
            bytes.insert(lineStart, EncodeText(kNearEndLine));
            nearEndWritten = true;
        }
        file.Write(std::move(bytes));
    }
}

void WriteFile(const QString& path, const std::string& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes.data(), qint64(bytes.size())) != qint64(bytes.size())) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        std::exit(1);
    }
}

constexpr std::array<std::string_view, 8> kPlaceNames = {"Дубки", "Ёлкино", "Липки", "Заречье",
                                                         "Каменка", "Сосновка", "Берёзовка", "Щучье"};

// A GIS export of a survey on a single line: GeoJSON-like features with Cyrillic names, in
// Windows-1251, without a line break.
void GenerateOneLineFile(const QString& path, std::size_t size)
{
    std::mt19937 random(20261216);
    std::string text = R"({"type":"FeatureCollection","features":[)";
    while (text.size() < size) {
        text += R"({"type":"Feature","properties":{"name":"Пункт )" + std::string(kPlaceNames[random() % kPlaceNames.size()]) +
                ' ' + std::to_string(random() % 10000) + R"(","kind":"репер"},"geometry":{"type":"Point","coordinates":[)" +
                std::to_string(6000000 + random() % 1000000) + '.' + std::to_string(100 + random() % 900) + ',' +
                std::to_string(2000000 + random() % 1000000) + '.' + std::to_string(100 + random() % 900) + "]}},";
    }
    text.back() = ']';
    text += '}';
    std::string bytes = EncodeText(text);
    bytes.resize(std::min(bytes.size(), size));
    WriteFile(path, bytes);
}

// Field notes: lines of 300 to 2000 characters of Russian words and figures, each wider than
// the window, so that every line wraps; Windows-1251 with CR LF, or UTF-8 with LF as Linux
// programs write them.
void GenerateFieldNotes(const QString& path, std::size_t size, bool utf8 = false)
{
    static constexpr std::array<std::string_view, 12> words = {
        "репер",  "заложен", "у",      "дороги", "на",    "отметке", "съёмка", "теодолитный",
        "ход",    "от",      "пункта", "северо-восточнее"};
    LinesFile file(path, size);
    std::mt19937 random(20261217);
    std::string text;
    while (!file.Full()) {
        text.clear();
        while (text.size() < (1u << 20)) {
            const std::size_t length = 300 + random() % 1701;
            std::string line = std::string(kPlaceNames[random() % kPlaceNames.size()]) + ':';
            while (line.size() < length)
                line += ' ' + (random() % 4 == 0 ? std::to_string(random() % 1000) + ',' + std::to_string(random() % 100)
                                                 : std::string(words[random() % words.size()]));
            text += line + (utf8 ? "\n" : "\r\n");
        }
        file.Write(utf8 ? text : EncodeText(text));
    }
}

// A traverse sheet of a million lines in columns of fixed width: point name, direction in D/M/S,
// distance; Windows-1251, CR LF, 29 bytes a line.
void GenerateTraverseFile(const QString& path)
{
    std::mt19937 random(20261218);
    std::string text;
    char line[64];
    for (std::size_t i = 0; i < kTraverseLines; ++i) {
        std::snprintf(line, sizeof line, "Т%06zu %03u/%02u/%02u,%u %4u,%02u\r\n", i, unsigned(random() % 360),
                      unsigned(random() % 60), unsigned(random() % 60), unsigned(random() % 10),
                      unsigned(random() % 1000), unsigned(random() % 100));
        text += line;
    }
    WriteFile(path, EncodeText(text));
}

bool SameBytes(const QString& first, const QString& second)
{
    QFile a(first), b(second);
    if (!a.open(QIODevice::ReadOnly) || !b.open(QIODevice::ReadOnly) || a.size() != b.size())
        return false;
    while (!a.atEnd()) {
        if (a.read(1 << 20) != b.read(1 << 20))
            return false;
    }
    return true;
}

Figures RunProgram(const QString& program, const QStringList& arguments)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::SeparateChannels);
    child.start(program, arguments);
    if (!child.waitForFinished(-1) || child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0) {
        std::fprintf(stderr, "measurement %s failed:\n%s\n", qPrintable(arguments.join(u' ')),
                     child.readAllStandardError().constData());
        std::exit(1);
    }
    Figures figures;
    for (const QByteArray& line : child.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> parts = line.trimmed().split(' ');
        if (parts.size() == 2)
            figures[parts[0].toStdString()] = parts[1].toDouble();
    }
    return figures;
}

Figures RunChild(const QString& kind, const QString& path, const QString& work)
{
    return RunProgram(QCoreApplication::applicationFilePath(), {QStringLiteral("--measure"), kind, path, work});
}

// The system's own QScintilla, in the child program built against it.
Figures RunStock(const QString& kind, const QString& path)
{
    return RunProgram(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("bench_stock_editor")),
                      {kind, path});
}

// Adds one run of a measurement to the figures so far: the best time, the highest memory.
void Merge(Figures& figures, const std::string& kind, const Figures& run)
{
    for (const auto& [name, value] : run) {
        const auto known = figures.find(kind + '.' + name);
        const bool higherIsBetter = name.ends_with("_mbps") || name.ends_with("_found");
        const bool memory = name.ends_with("_bytes");
        if (known == figures.end())
            figures[kind + '.' + name] = value;
        else if (memory || higherIsBetter)
            known->second = std::max(known->second, value);
        else
            known->second = std::min(known->second, value);
    }
}

struct SizeResult {
    double megabytes;
    Figures figures;
};

// Spaces that widen a UTF-8 text to the given number of characters.
std::string Padding(std::string_view text, std::size_t width)
{
    const auto characters = static_cast<std::size_t>(
        std::count_if(text.begin(), text.end(), [](char c) { return !IsContinuationByte(static_cast<unsigned char>(c)); }));
    return std::string(width > characters ? width - characters : 0, ' ');
}

void Row(std::string_view what, const std::string& value, const std::string& note = {})
{
    std::string line = "  " + std::string(what) + Padding(what, 62) + ' ' + Padding(value, 13) + value + "   " + note;
    line.erase(line.find_last_not_of(' ') + 1);
    std::printf("%s\n", line.c_str());
}

std::string Format(const char* format, double value)
{
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

std::string Ms(double seconds) { return Format("%.3f ms", seconds * 1e3); }
std::string Sec(double seconds) { return Format("%.3f s", seconds); }

// The goals are set for the 100 MB file.
constexpr double kGoalMegabytes = 100;

std::string Goal(bool met, const char* comparison, double goal)
{
    return Format(comparison, goal) + (met ? "  met" : "  NOT MET");
}

Figures Summarize(const SizeResult& result, bool withPlain)
{
    const Figures& f = result.figures;
    const double size = result.megabytes * kMega;
    Figures summary;
    summary["open_ratio"] = f.at("ours.open_seconds") / f.at("read_decode.seconds");
    summary["rss_ratio"] = f.at("ours.save_peak_bytes") / size;
    summary["find_mbps"] = std::min(f.at("ours.find_miss_case_mbps"), f.at("ours.find_miss_nocase_mbps"));
    summary["keystroke_ms"] = f.at("ours.keystroke_end_median_seconds") * 1e3;
    summary["keystroke_wrapping_slowest_ms"] = f.at("ours.keystroke_wrapping_max_seconds") * 1e3;
    summary["journal_keystroke_slowest_ms"] = f.at("journal.keystroke_max_seconds") * 1e3;
    summary["journal_kib"] = f.at("journal.journal_bytes") / 1024;
    summary["recover_ratio"] = f.at("journal.recover_seconds") / f.at("journal.open_seconds");
    summary["save_ratio"] = f.at("ours.save_seconds") / f.at("encode_write.seconds");
    summary["replace_all_ratio"] = f.at("ours.replace_all_seconds") / f.at("ours.open_seconds");
    summary["replace_all_first_ratio"] = f.at("ours.replace_all_first_seconds") / f.at("ours.open_seconds");
    summary["replace_all_peak_ratio"] = f.at("ours.replace_all_peak_bytes") / size;
    summary["open_limit_ratio"] = f.at("ours.open_seconds") / f.at("open_limit.seconds");
    if (withPlain)
        summary["qplaintextedit_speedup"] = f.at("plain.open_seconds") / f.at("ours.open_seconds");
    return summary;
}

void PrintTable(const SizeResult& result, bool withPlain, int runs, bool byteExact)
{
    const Figures& f = result.figures;
    const double size = result.megabytes * kMega;
    const Figures s = Summarize(result, withPlain);
    const auto rate = [&](double seconds) { return Format("%.0f MB/s", size / kMega / seconds); };
    const bool goals = result.megabytes == kGoalMegabytes;
    const auto AtMost = [&](double value, double goal) {
        return goals ? Goal(value <= goal, "goal ≤ %g", goal) : std::string();
    };
    const auto AtLeast = [&](double value, double goal) {
        return goals ? Goal(value >= goal, "goal ≥ %g", goal) : std::string();
    };
    const auto Below = [&](double value, double goal) {
        return goals ? Goal(value < goal, "goal < %g", goal) : std::string();
    };
    // The gigabyte file has goals of its own for the open, its memory, Replace all and typing.
    const bool gigabyte = result.megabytes >= 1000;
    const auto AtMostAlsoAtGigabyte = [&](double value, double goal) {
        return goals || gigabyte ? Goal(value <= goal, "goal ≤ %g", goal) : std::string();
    };
    std::printf("\n%.0f MB Windows-1251 coordinate file (%.0f bytes; %.0f bytes as UTF-8), best of %d run%s\n",
                result.megabytes, size, f.at("ours.text_bytes"), runs, runs == 1 ? "" : "s");
    std::printf(" Baselines\n");
    Row("read the file into memory", Sec(f.at("read.seconds")), rate(f.at("read.seconds")));
    Row("decode it to UTF-8 with the codec", Sec(f.at("decode.seconds")), rate(f.at("decode.seconds")));
    Row("read + decode", Sec(f.at("read_decode.seconds")), rate(f.at("read_decode.seconds")));
    Row("read + decode into memory already touched: the limit of an open", Sec(f.at("open_limit.seconds")),
        rate(f.at("open_limit.seconds")));
    Row("encode a text of the same size + write it durably", Sec(f.at("encode_write.seconds")),
        rate(f.at("encode_write.seconds")));
    if (withPlain) {
        Row("bare QPlainTextEdit given the text, to first paint", Sec(f.at("plain.open_seconds")),
            Format("peak %.2f× the file", f.at("plain.peak_bytes") / size));
    } else {
        Row("bare QPlainTextEdit given the text, to first paint", "skipped", "too slow and large at this size");
    }
    std::printf(" Marvolt, through the real commands\n");
    Row("open to first paint", Sec(f.at("ours.open_seconds")), rate(f.at("ours.open_seconds")));
    // No goal: the decode baseline pays for touching new memory, whose cost moves with the machine.
    Row("  ÷ (read + decode): open_ratio", Format("%.2f", s.at("open_ratio")));
    Row("  ÷ the limit of an open: open_limit_ratio", Format("%.2f", s.at("open_limit_ratio")),
        AtMostAlsoAtGigabyte(s.at("open_limit_ratio"), 2.0));
    const double openPeak = f.at("ours.open_peak_bytes") / size;
    Row("peak memory above an empty editor, after open", Format("%.2f× file", openPeak),
        gigabyte ? Goal(openPeak <= 1.35, "goal ≤ %g", 1.35) : std::string());
    Row("peak memory above an empty editor, after save: rss_ratio", Format("%.2f× file", s.at("rss_ratio")),
        AtMost(s.at("rss_ratio"), 1.6));
    Row("find, absent text, match case", Ms(f.at("ours.find_miss_case_seconds")),
        Format("%.0f MB/s   ", f.at("ours.find_miss_case_mbps")) + AtLeast(f.at("ours.find_miss_case_mbps"), 1000));
    Row("find, absent text, Cyrillic in the other case", Ms(f.at("ours.find_miss_nocase_seconds")),
        Format("%.0f MB/s   ", f.at("ours.find_miss_nocase_mbps")) +
            AtLeast(f.at("ours.find_miss_nocase_mbps"), 400));
    Row("find, text near the end, match case", Ms(f.at("ours.find_near_end_case_seconds")),
        Format("%.0f MB/s", f.at("ours.find_near_end_case_mbps")) +
            (f.at("ours.find_near_end_case_found") != 0 ? "" : "  NOT FOUND"));
    Row("find, text near the end, Cyrillic in the other case", Ms(f.at("ours.find_near_end_nocase_seconds")),
        Format("%.0f MB/s", f.at("ours.find_near_end_nocase_mbps")) +
            (f.at("ours.find_near_end_nocase_found") != 0 ? "" : "  NOT FOUND"));
    Row("  find_mbps (the slower absent-text find)", Format("%.0f MB/s", s.at("find_mbps")));
    Row("save (Save As) of the opened text", Sec(f.at("ours.save_seconds")),
        rate(f.at("ours.save_seconds")) + (byteExact ? ", byte-exact" : ", NOT BYTE-EXACT"));
    Row("  ÷ (encode + write): save_ratio", Format("%.2f", s.at("save_ratio")), AtMost(s.at("save_ratio"), 1.5));
    Row(Format("replace all \",\" with \".\" (%.0f replacements), to first paint", f.at("ours.replace_all_count")),
        Sec(f.at("ours.replace_all_seconds")), rate(f.at("ours.replace_all_seconds")));
    Row("  ÷ open: replace_all_ratio", Format("%.2f", s.at("replace_all_ratio")),
        AtMostAlsoAtGigabyte(s.at("replace_all_ratio"), 1.5));
    // No goal: on a virtual machine whose host takes back freed memory, it counts the host's work.
    Row("  the first of the two, on memory freed seconds before", Sec(f.at("ours.replace_all_first_seconds")),
        Format("÷ open %.2f", s.at("replace_all_first_ratio")));
    Row("  peak memory above an empty editor: replace_all_peak_ratio",
        Format("%.2f× file", s.at("replace_all_peak_ratio")), AtMost(s.at("replace_all_peak_ratio"), 3));
    Row("  undo of it, to first paint", Sec(f.at("ours.replace_all_undo_seconds")));
    Row("jump to the end (Ctrl+End) with the repaint", Ms(f.at("ours.jump_end_seconds")));
    Row("keystroke at the end with the repaint, median: keystroke_ms", Ms(f.at("ours.keystroke_end_median_seconds")),
        AtMost(s.at("keystroke_ms"), 1));
    Row("keystroke at the end with the repaint, slowest", Ms(f.at("ours.keystroke_end_max_seconds")));
    Row("keystroke in the middle, the first (moves the gap)", Ms(f.at("ours.keystroke_middle_first_seconds")));
    Row("recovery journal: 1 000 keystrokes in the middle, median", Ms(f.at("journal.keystroke_median_seconds")));
    Row("  the slowest of them: journal_keystroke_slowest_ms", Ms(f.at("journal.keystroke_max_seconds")));
    Row("  the journal after them: journal_kib", Format("%.1f KiB", s.at("journal_kib")), Below(s.at("journal_kib"), 64));
    Row("  recovery after a kill, to first paint", Sec(f.at("journal.recover_seconds")));
    Row("  ÷ open of the same process: recover_ratio", Format("%.2f", s.at("recover_ratio")),
        AtMost(s.at("recover_ratio"), 2));
    Row("keystroke in the middle, median", Ms(f.at("ours.keystroke_middle_median_seconds")));
    Row("word wrap on, every line fits the window, to first paint", Ms(f.at("ours.wrap_on_seconds")));
    Row("  keystroke, median", Ms(f.at("ours.keystroke_wrap_on_median_seconds")));
    Row("  keystroke, slowest", Ms(f.at("ours.keystroke_wrap_on_max_seconds")));
    Row("  scroll bar to the start", Ms(f.at("ours.wrap_on_scroll_start_seconds")));
    Row("  Ctrl+End", Ms(f.at("ours.wrap_on_jump_end_seconds")));
    Row("window narrower than the lines, to first paint", Ms(f.at("ours.narrow_seconds")));
    Row("  keystroke while Scintilla wraps in the background, median",
        Ms(f.at("ours.keystroke_wrapping_median_seconds")));
    Row("  keystroke while Scintilla wraps, slowest: keystroke_wrapping_slowest_ms",
        Ms(f.at("ours.keystroke_wrapping_max_seconds")), AtMostAlsoAtGigabyte(s.at("keystroke_wrapping_slowest_ms"), 50));
    Row("  scroll bar to the start while Scintilla wraps", Ms(f.at("ours.wrap_scroll_start_seconds")));
    Row("  peak memory above an empty editor", Format("%.2f× file", f.at("ours.wrap_peak_bytes") / size));
    Row("  Ctrl+End while Scintilla wraps", Ms(f.at("ours.wrap_jump_end_seconds")));
    if (withPlain) {
        Row("bare QPlainTextEdit ÷ ours, open: qplaintextedit_speedup", Format("%.1f", s.at("qplaintextedit_speedup")),
            AtLeast(s.at("qplaintextedit_speedup"), 10));
    }
}

// Files of other shapes than the coordinate lists, each beside the system's QScintilla.
constexpr double kLongLineMegabytes = 10;
constexpr std::array<double, 2> kFieldNotesMegabytes = {10, 100};

Figures MeasureShapes(const QTemporaryDir& work, const std::vector<double>& sizes, int runs)
{
    Figures f;
    const QString line = work.filePath(QStringLiteral("one-line.txt"));
    GenerateOneLineFile(line, std::size_t(kLongLineMegabytes * kMega));
    for (int run = 0; run < runs; ++run)
        Merge(f, "long_line.ours", RunChild(QStringLiteral("ours_long_line"), line, work.path()));
    Merge(f, "long_line.stock", RunStock(QStringLiteral("long_line"), line));
    QFile::remove(line);
    // The same at the size of the goals, beside the coordinate list of that size.
    if (std::find(sizes.begin(), sizes.end(), kGoalMegabytes) != sizes.end()) {
        GenerateOneLineFile(line, std::size_t(kGoalMegabytes * kMega));
        Merge(f, "long_line_100.ours", RunChild(QStringLiteral("ours_long_line"), line, work.path()));
        QFile::remove(line);
    }
    for (const double megabytes : kFieldNotesMegabytes) {
        if (std::find(sizes.begin(), sizes.end(), megabytes) == sizes.end())
            continue;
        const QString notes = work.filePath(QStringLiteral("field-notes.txt"));
        GenerateFieldNotes(notes, std::size_t(megabytes * kMega));
        const std::string kind = "notes_" + std::to_string(int(megabytes));
        for (int run = 0; run < (megabytes > kLongLineMegabytes ? 1 : runs); ++run)
            Merge(f, kind + ".ours", RunChild(QStringLiteral("ours_wrap_end"), notes, work.path()));
        // The system's QScintilla wraps the whole document first: minutes at 100 MB.
        if (megabytes == kLongLineMegabytes)
            Merge(f, kind + ".stock", RunStock(QStringLiteral("wrap_end"), notes));
        // The same notes in UTF-8: their encoding is decided and their text validated on the way in.
        GenerateFieldNotes(notes, std::size_t(megabytes * kMega), true);
        const std::string utf8 = "utf8_" + kind;
        for (int run = 0; run < (megabytes > kLongLineMegabytes ? 1 : runs); ++run) {
            Merge(f, utf8 + ".ours", RunChild(QStringLiteral("ours_open_save"), notes, work.path()));
            Merge(f, utf8 + ".encode_write", RunChild(QStringLiteral("encode_write"), notes, work.path()));
            Merge(f, utf8 + ".open_limit", RunChild(QStringLiteral("open_limit"), notes, work.path()));
        }
        QFile::remove(work.filePath(QStringLiteral("saved.txt")));
        QFile::remove(notes);
    }
    return f;
}

// The figures of the long line and the field notes, with the open of the coordinate file of
// the same size, when it was measured.
Figures SummarizeShapes(const Figures& f, const std::vector<SizeResult>& results)
{
    Figures summary;
    for (const SizeResult& result : results) {
        if (result.megabytes == kLongLineMegabytes)
            summary["long_line_open_ratio"] = f.at("long_line.ours.open_seconds") / result.figures.at("ours.open_seconds");
        if (result.megabytes == kGoalMegabytes && f.contains("long_line_100.ours.open_seconds")) {
            summary["long_line_100mb_open_ratio"] =
                f.at("long_line_100.ours.open_seconds") / result.figures.at("ours.open_seconds");
            summary["long_line_100mb_keystroke_ms"] = f.at("long_line_100.ours.keystroke_middle_median_seconds") * 1e3;
            summary["long_line_100mb_peak_ratio"] = f.at("long_line_100.ours.peak_bytes") / (kGoalMegabytes * kMega);
        }
        // The largest size measured gives the figure.
        const std::string utf8 = "utf8_notes_" + std::to_string(int(result.megabytes));
        if (f.contains(utf8 + ".ours.open_seconds")) {
            summary["utf8_open_ratio"] = f.at(utf8 + ".ours.open_seconds") / result.figures.at("ours.open_seconds");
            summary["utf8_save_ratio"] = f.at(utf8 + ".ours.save_seconds") / f.at(utf8 + ".encode_write.seconds");
            summary["utf8_open_limit_ratio"] = f.at(utf8 + ".ours.open_seconds") / f.at(utf8 + ".open_limit.seconds");
        }
    }
    summary["long_line_keystroke_ms"] = f.at("long_line.ours.keystroke_middle_median_seconds") * 1e3;
    summary["long_line_speedup"] =
        f.at("long_line.stock.keystroke_middle_median_seconds") / f.at("long_line.ours.keystroke_middle_median_seconds");
    if (f.contains("notes_100.ours.wrap_end_seconds"))
        summary["wrap_end_ms_100mb"] = f.at("notes_100.ours.wrap_end_seconds") * 1e3;
    if (f.contains("notes_10.ours.wrap_end_seconds"))
        summary["wrap_speedup"] = f.at("notes_10.stock.wrap_end_seconds") / f.at("notes_10.ours.wrap_end_seconds");
    summary["idle_cpu_percent"] = f.at("long_line.ours.idle_cpu_percent");
    return summary;
}

void PrintShapes(const Figures& f, const Figures& s, int runs)
{
    const auto AtMost = [](double value, double goal) { return Goal(value <= goal, "goal ≤ %g", goal); };
    const auto AtLeast = [](double value, double goal) { return Goal(value >= goal, "goal ≥ %g", goal); };
    std::printf("\n%.0f MB Windows-1251 file of GeoJSON-like features on one line, best of %d run%s; the system's "
                "QScintilla one run\n",
                kLongLineMegabytes, runs, runs == 1 ? "" : "s");
    Row("open to first paint", Sec(f.at("long_line.ours.open_seconds")));
    if (s.contains("long_line_open_ratio")) {
        Row("  ÷ open of the coordinate file: long_line_open_ratio", Format("%.2f", s.at("long_line_open_ratio")),
            AtMost(s.at("long_line_open_ratio"), 1.5));
    }
    Row("keystroke in the middle with the repaint, median: long_line_keystroke_ms",
        Ms(f.at("long_line.ours.keystroke_middle_median_seconds")), AtMost(s.at("long_line_keystroke_ms"), 50));
    Row("keystroke in the middle with the repaint, slowest", Ms(f.at("long_line.ours.keystroke_middle_max_seconds")));
    Row("keystroke at the end with the repaint, median", Ms(f.at("long_line.ours.keystroke_end_median_seconds")));
    Row("keystroke at the end with the repaint, slowest", Ms(f.at("long_line.ours.keystroke_end_max_seconds")));
    Row("processor at rest for 5 s, caret blinking: idle_cpu_percent", Format("%.1f %%", s.at("idle_cpu_percent")),
        AtMost(s.at("idle_cpu_percent"), 1));
    Row("system QScintilla: open to first paint", Sec(f.at("long_line.stock.open_seconds")));
    Row("system QScintilla: keystroke in the middle, median", Ms(f.at("long_line.stock.keystroke_middle_median_seconds")));
    Row("  system ÷ ours, keystroke in the middle: long_line_speedup", Format("%.1f", s.at("long_line_speedup")),
        AtLeast(s.at("long_line_speedup"), 20));
    if (f.contains("long_line_100.ours.open_seconds")) {
        std::printf("\n%.0f MB of the same on one line, one run\n", kGoalMegabytes);
        Row("open to first paint", Sec(f.at("long_line_100.ours.open_seconds")));
        if (s.contains("long_line_100mb_open_ratio")) {
            Row("  ÷ open of the coordinate file: long_line_100mb_open_ratio",
                Format("%.2f", s.at("long_line_100mb_open_ratio")), AtMost(s.at("long_line_100mb_open_ratio"), 1.5));
        }
        Row("keystroke in the middle with the repaint, median: long_line_100mb_keystroke_ms",
            Ms(f.at("long_line_100.ours.keystroke_middle_median_seconds")),
            AtMost(s.at("long_line_100mb_keystroke_ms"), 50));
        Row("peak memory above an empty editor, after open",
            Format("%.2f× file", f.at("long_line_100.ours.open_peak_bytes") / (kGoalMegabytes * kMega)));
        Row("  and after typing in the middle: long_line_100mb_peak_ratio",
            Format("%.2f× file", s.at("long_line_100mb_peak_ratio")), AtMost(s.at("long_line_100mb_peak_ratio"), 1.6));
    }
    for (const double megabytes : kFieldNotesMegabytes) {
        const std::string kind = "notes_" + std::to_string(int(megabytes));
        if (!f.contains(kind + ".ours.wrap_end_seconds"))
            continue;
        std::printf("\n%.0f MB field notes, every line wrapping (300 to 2000 characters), word wrap on\n", megabytes);
        Row("Ctrl+End to first paint", Ms(f.at(kind + ".ours.wrap_end_seconds")),
            megabytes == kFieldNotesMegabytes.back() ? "wrap_end_ms_100mb   " + AtMost(s.at("wrap_end_ms_100mb"), 1500)
                                                     : std::string());
        Row("keystroke after it, median", Ms(f.at(kind + ".ours.keystroke_after_wrap_end_median_seconds")));
        if (f.contains(kind + ".stock.wrap_end_seconds")) {
            Row("system QScintilla: Ctrl+End to first paint", Ms(f.at(kind + ".stock.wrap_end_seconds")));
            Row("system QScintilla: keystroke after it, median",
                Ms(f.at(kind + ".stock.keystroke_after_wrap_end_median_seconds")));
            Row("  system ÷ ours, Ctrl+End: wrap_speedup", Format("%.1f", s.at("wrap_speedup")),
                AtLeast(s.at("wrap_speedup"), 20));
        }
    }
    for (const double megabytes : kFieldNotesMegabytes) {
        const std::string utf8 = "utf8_notes_" + std::to_string(int(megabytes));
        if (!f.contains(utf8 + ".ours.open_seconds"))
            continue;
        std::printf("\n%.0f MB field notes in UTF-8 with LF line breaks\n", megabytes);
        Row("open to first paint", Sec(f.at(utf8 + ".ours.open_seconds")));
        Row("read + validate into memory already touched: the limit of its open",
            Sec(f.at(utf8 + ".open_limit.seconds")));
        Row("save", Sec(f.at(utf8 + ".ours.save_seconds")));
        Row("encode + write", Sec(f.at(utf8 + ".encode_write.seconds")));
    }
    if (s.contains("utf8_open_ratio")) {
        Row("  open ÷ open of the coordinate file: utf8_open_ratio", Format("%.2f", s.at("utf8_open_ratio")),
            AtMost(s.at("utf8_open_ratio"), 1.0));
        Row("  open ÷ the limit of its open: utf8_open_limit_ratio", Format("%.2f", s.at("utf8_open_limit_ratio")),
            AtMost(s.at("utf8_open_limit_ratio"), 2.0));
        Row("  save ÷ (encode + write): utf8_save_ratio", Format("%.2f", s.at("utf8_save_ratio")),
            AtMost(s.at("utf8_save_ratio"), 1.5));
    }
}

// The traverse sheet's column of directions converted, beside the sheet's open.
Figures MeasureAngleColumn(const QTemporaryDir& work, int runs)
{
    Figures f;
    const QString sheet = work.filePath(QStringLiteral("traverse.txt"));
    GenerateTraverseFile(sheet);
    for (int run = 0; run < runs; ++run)
        Merge(f, "angles", RunChild(QStringLiteral("ours_angles"), sheet, work.path()));
    QFile::remove(sheet);
    std::printf("\n%.0f MB traverse sheet, a column of %.0f directions converted from D/M/S to degrees, "
                "best of %d run%s\n",
                f.at("angles.file_bytes") / kMega, f.at("angles.angles_converted"), runs, runs == 1 ? "" : "s");
    f["angle_column_ratio"] = f.at("angles.angles_seconds") / f.at("angles.open_seconds");
    f["angle_column_peak_ratio"] = f.at("angles.angles_peak_bytes") / f.at("angles.file_bytes");
    f["angle_column_added_ratio"] = f.at("angles.angles_added_peak_bytes") / f.at("angles.file_bytes");
    Row("open to first paint", Sec(f.at("angles.open_seconds")));
    Row("conversion to first paint, the faster of two runs with Undo between", Sec(f.at("angles.angles_seconds")),
        Goal(f.at("angles.angles_seconds") <= 2, "goal ≤ %g s", 2));
    Row("  the first of the two", Sec(f.at("angles.angles_first_seconds")));
    Row("  ÷ open: angle_column_ratio", Format("%.2f", f.at("angle_column_ratio")),
        Goal(f.at("angle_column_ratio") <= 5, "goal ≤ %g", 5));
    Row("  peak memory above an empty editor: angle_column_peak_ratio",
        Format("%.2f× file", f.at("angle_column_peak_ratio")));
    Row("  peak memory above the sheet opened and selected: angle_column_added_ratio",
        Format("%.2f× file", f.at("angle_column_added_ratio")),
        Goal(f.at("angle_column_added_ratio") <= 3, "goal ≤ %g", 3));
    Row("  angles refused", Format("%.0f", f.at("angles.angles_refused")));
    return f;
}

std::vector<double> ParseSizes(const char* list)
{
    std::vector<double> sizes;
    for (const QString& item : QString::fromLatin1(list).split(u',', Qt::SkipEmptyParts))
        sizes.push_back(item.toDouble());
    return sizes;
}

int RunAll(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    std::vector<double> sizes = {10, 100};
    int runs = 3;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--sizes" && i + 1 < argc) {
            sizes = ParseSizes(argv[++i]);
        } else if (argument == "--gigabyte") {
            sizes.push_back(1000);
        } else if (argument == "--runs" && i + 1 < argc) {
            runs = std::max(1, std::atoi(argv[++i]));
        } else {
            sizes.clear();
        }
        if (sizes.empty()) {
            std::fprintf(stderr, "usage: %s [--sizes 10,100] [--gigabyte] [--runs 3]\n", argv[0]);
            return 2;
        }
    }
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir work(QDir::temp().filePath(QStringLiteral("bench_large_documents-XXXXXX")));
    if (!work.isValid()) {
        std::fprintf(stderr, "cannot create a temporary folder\n");
        return 1;
    }
    // The measurements' recovery journals go with the work folder, never into the user's.
    qputenv("XDG_STATE_HOME", work.filePath(QStringLiteral("state")).toLocal8Bit());

    std::printf("Large documents: times are the best of the runs, memory the highest; MB = 10^6 bytes.\n");
    std::vector<SizeResult> results;
    for (const double megabytes : sizes) {
        const QString path = work.filePath(QStringLiteral("coordinates-%1mb.txt").arg(megabytes));
        GenerateCoordinateFile(path, std::size_t(megabytes * kMega));
        const bool huge = megabytes >= kHugeMegabytes;
        const int sizeRuns = huge ? 1 : runs;
        SizeResult result{megabytes, {}};
        // The runs alternate between the measurements, so that a busy spell of the machine
        // falls on baselines and ours alike.
        for (int run = 0; run < sizeRuns; ++run) {
            for (const char* kind : {"read", "decode", "read_decode", "open_limit", "encode_write", "ours", "journal"})
                Merge(result.figures, kind, RunChild(QString::fromLatin1(kind), path, work.path()));
        }
        const bool byteExact = SameBytes(path, work.filePath(QStringLiteral("saved.txt")));
        QFile::remove(work.filePath(QStringLiteral("saved.txt")));
        if (!huge)
            Merge(result.figures, "plain", RunChild(QStringLiteral("plain"), path, work.path()));
        QFile::remove(path);
        PrintTable(result, !huge, sizeRuns, byteExact);
        results.push_back(std::move(result));
    }

    const Figures shapes = MeasureShapes(work, sizes, runs);
    const Figures shapeSummary = SummarizeShapes(shapes, results);
    PrintShapes(shapes, shapeSummary, runs);
    const Figures angles = MeasureAngleColumn(work, runs);

    // The file of the goals, or else the largest.
    const auto headline = std::max_element(results.begin(), results.end(), [](const auto& a, const auto& b) {
        return std::pair(a.megabytes == kGoalMegabytes, a.megabytes) < std::pair(b.megabytes == kGoalMegabytes, b.megabytes);
    });
    std::printf("\nFigures of the %.0f MB file:\n", headline->megabytes);
    const Figures summary = Summarize(*headline, headline->megabytes < kHugeMegabytes);
    for (const char* name :
         {"open_ratio", "rss_ratio", "find_mbps", "keystroke_ms", "keystroke_wrapping_slowest_ms", "save_ratio",
          "replace_all_ratio", "replace_all_peak_ratio", "qplaintextedit_speedup", "journal_keystroke_slowest_ms",
          "journal_kib", "recover_ratio"}) {
        if (const auto figure = summary.find(name); figure != summary.end())
            std::printf("%s %.4g\n", name, figure->second);
    }
    // Long lines, word wrap and the limit of an open.
    Figures last = shapeSummary;
    last["open_limit_ratio"] = summary.at("open_limit_ratio");
    for (const char* name : {"long_line_open_ratio", "long_line_keystroke_ms", "long_line_speedup",
                             "long_line_100mb_open_ratio", "long_line_100mb_keystroke_ms", "long_line_100mb_peak_ratio",
                             "wrap_end_ms_100mb",
                             "wrap_speedup", "open_limit_ratio", "idle_cpu_percent", "utf8_open_ratio",
                             "utf8_save_ratio", "utf8_open_limit_ratio"}) {
        if (const auto figure = last.find(name); figure != last.end())
            std::printf("%s %.4g\n", name, figure->second);
    }
    for (const char* name : {"angle_column_ratio", "angle_column_peak_ratio", "angle_column_added_ratio"})
        std::printf("%s %.4g\n", name, angles.at(name));
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc == 5 && std::string_view(argv[1]) == "--measure")
        return Measure(argc, argv);
    return RunAll(argc, argv);
}
