// The benchmark's baseline for long lines and word wrap: the system's own QScintilla, set up
// as our editor sets up its patched one, measured by bench_large_documents in the same run.
// Built against the system's library, so it shares no code with the program but the codec.
//
//   bench_stock_editor long_line|wrap_end FILE
//
// Prints "name value" lines, as the benchmark's own measurements do.

#include "Measuring.h"
#include "core/TextEncoding.h"
#include "core/Utf8.h"

#include <Qsci/qsciscintilla.h>

#include <QApplication>
#include <QFile>

#include <cstdint>
#include <string>
#include <string_view>

namespace {

constexpr int kKeystrokes = 3;

std::string ReadText(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(path));
        std::exit(1);
    }
    const QByteArray bytes = file.readAll();
    return DecodeText(std::string_view(bytes.constData(), std::size_t(bytes.size())));
}

// The settings of our editor that decide its speed.
void SetUp(QsciScintilla& editor)
{
    const auto document = editor.SendScintilla(QsciScintillaBase::SCI_CREATEDOCUMENT, 0UL,
                                               static_cast<long>(QsciScintillaBase::SC_DOCUMENTOPTION_STYLES_NONE));
    editor.SendScintilla(QsciScintillaBase::SCI_SETDOCPOINTER, 0UL,
                         reinterpret_cast<void*>(static_cast<std::intptr_t>(document)));
    editor.SendScintilla(QsciScintillaBase::SCI_RELEASEDOCUMENT, 0UL,
                         reinterpret_cast<void*>(static_cast<std::intptr_t>(document)));
    editor.setUtf8(true);
    editor.setEolMode(QsciScintilla::EolWindows);
    editor.SendScintilla(QsciScintillaBase::SCI_SETLAYOUTCACHE, static_cast<long>(QsciScintillaBase::SC_CACHE_PAGE));
    for (int margin = 0; margin < 5; ++margin)
        editor.setMarginWidth(margin, 0);
    editor.SendScintilla(QsciScintillaBase::SCI_SETSCROLLWIDTHTRACKING, 1L);
    editor.SendScintilla(QsciScintillaBase::SCI_SETSCROLLWIDTH, 1L);
    editor.SendScintilla(QsciScintillaBase::SCI_SETMODEVENTMASK, 0L);
    // The editor's font in the main window.
    QFont font(QStringLiteral("Times New Roman"));
    font.setPixelSize(16);
    editor.setFont(font);
}

void Load(QsciScintilla& editor, const std::string& text)
{
    editor.SendScintilla(QsciScintillaBase::SCI_SETUNDOCOLLECTION, 0L);
    editor.SendScintilla(QsciScintillaBase::SCI_APPENDTEXT, static_cast<uintptr_t>(text.size()), text.data());
    editor.SendScintilla(QsciScintillaBase::SCI_SETUNDOCOLLECTION, 1L);
    editor.SendScintilla(QsciScintillaBase::SCI_GOTOPOS, 0L);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s long_line|wrap_end FILE\n", argv[0]);
        return 2;
    }
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const std::string_view kind = argv[1];
    const std::string text = ReadText(QString::fromLocal8Bit(argv[2]));

    QsciScintilla editor;
    SetUp(editor);
    PaintWatch watch(editor.viewport());
    ShowAndSettle(&editor, watch);
    if (kind == "long_line") {
        Report("open_seconds", watch.Time([&] { Load(editor, text); }));
        // The middle of the line, at the start of a character.
        std::size_t middle = text.size() / 2;
        while (IsContinuationByte(static_cast<unsigned char>(text[middle])))
            ++middle;
        watch.Time([&] { editor.SendScintilla(QsciScintillaBase::SCI_GOTOPOS, static_cast<unsigned long>(middle)); });
        Report("keystroke_middle_median_seconds", Median(TypeDigits(&editor, watch, kKeystrokes)));
    } else if (kind == "wrap_end") {
        Load(editor, text);
        watch.Time([&] { editor.SendScintilla(QsciScintillaBase::SCI_SETWRAPMODE, static_cast<long>(QsciScintillaBase::SC_WRAP_WORD)); });
        Report("wrap_end_seconds", watch.Time([&] { PressKey(&editor, Qt::Key_End, Qt::ControlModifier, {}); }));
        Report("keystroke_after_wrap_end_median_seconds", Median(TypeDigits(&editor, watch, kKeystrokes)));
    } else {
        return 2;
    }
    return 0;
}
