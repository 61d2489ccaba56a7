#include "core/TextAngles.h"
#include "core/TextEncoding.h"
#include "core/TextRoom.h"
#include "document/DocumentJournal.h"
#include "platform/RegionalSettings.h"
#include "support/FileBytes.h"
#include "support/MainWindowFixture.h"
#include "support/ModelCodePages.h"
#include "support/OtherProgram.h"
#include "support/TextHistoryModel.h"
#include "ui/ReplaceDialog.h"

#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QMenu>
#include <QStatusBar>
#include <QStringDecoder>
#include <QTemporaryDir>

#include <gtest/gtest-spi.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <map>
#include <numeric>
#include <random>
#include <set>
#include <sstream>

namespace {

// ---- Where the window keeps its document: the only lines that know it --------------------------

std::string DocumentText(const TMarvoltMain& window) { return std::string(window.MainDocument->Text()); }
QString DocumentPath(const TMarvoltMain& window) { return window.MainDocument->FileName(); }
bool DocumentModified(const TMarvoltMain& window) { return window.MainDocument->Modified(); }
TFileEncoding DocumentEncoding(const TMarvoltMain& window) { return window.MainDocument->Encoding(); }
TLineBreak DocumentLineBreak(const TMarvoltMain& window) { return window.MainDocument->LineBreak(); }
std::size_t CaretLine(const TMarvoltMain& window) { return window.MainMemo->CaretPlace().line; }
bool WordWrapOn(const TMarvoltMain& window) { return window.MainMemo->WordWrap(); }
// From start to end with the caret at the end; the caret alone when both are equal.
void SelectRange(TMarvoltMain& window, std::size_t start, std::size_t end) { window.MainMemo->Select(start, end - start); }
QWidget* KeyTarget(TMarvoltMain& window) { return window.MainMemo; }
// The user goes to another program, and comes back to the window.
void LeaveWindow() { QApplication::setActiveWindow(nullptr); }
void ActivateWindow(TMarvoltMain& window) { QApplication::setActiveWindow(&window); }
// An item of one of the encoding menu's submenus, by its caption.
QAction* EncodingItem(const TMarvoltMain& window, const char* submenu, const QString& caption)
{
    for (QAction* action : window.findChild<QMenu*>(QString::fromLatin1(submenu))->actions())
        if (action->text() == caption)
            return action;
    ADD_FAILURE() << "no item " << caption.toStdString() << " in " << submenu;
    return nullptr;
}

// The window with its scripted platform, new for each run of commands.
class RandomCommandWindow : public MainWindowFixture {
protected:
    void FreshWindow()
    {
        TearDown();
        SetUp();
    }

    // A kill, and a new window that offers what the old one left.
    void CrashAndRecover()
    {
        Crash();
        window->RecoverJournals();
    }
};

// ---- The model's own encodings ----------------------------------------------------------------
//
// The model writes and reads bytes with code pages taken from Python's codecs at build time
// (model_code_pages.py) and with Qt's UTF-8 and UTF-16, and it tells how the editor reads a file
// by rules of its own: a fault in the editor's converters or in its detector shows as a
// difference instead of being predicted.

// Each encoding with the caption of its item in the menu that reads the file again.
const std::pair<TEncoding, const char*> EncodingCaptions[] = {
    {TEncoding::Windows1251, "Windows-1251"}, {TEncoding::Utf8, "UTF-8"},   {TEncoding::Utf16LE, "UTF-16 LE"},
    {TEncoding::Utf16BE, "UTF-16 BE"},         {TEncoding::Koi8R, "KOI8-R"}, {TEncoding::Cp866, "CP866"},
};

const char* EncodingCaption(TEncoding encoding)
{
    for (const auto& [item, caption] : EncodingCaptions)
        if (item == encoding)
            return caption;
    return "?";
}

// The characters of the bytes 0x80 to 0xFF; none for UTF-8 and UTF-16.
const std::array<char32_t, 128>* CodePage(TEncoding encoding)
{
    switch (encoding) {
    case TEncoding::Windows1251: return &model_code_pages::Cp1251;
    case TEncoding::Koi8R: return &model_code_pages::Koi8R;
    case TEncoding::Cp866: return &model_code_pages::Cp866;
    default: return nullptr;
    }
}

std::string_view MarkOf(TEncoding encoding)
{
    switch (encoding) {
    case TEncoding::Utf8: return "\xEF\xBB\xBF";
    case TEncoding::Utf16LE: return "\xFF\xFE";
    case TEncoding::Utf16BE: return "\xFE\xFF";
    default: return {};
    }
}

bool BeginsWithMark(std::string_view bytes, TEncoding encoding)
{
    return !MarkOf(encoding).empty() && bytes.starts_with(MarkOf(encoding));
}

// The byte of a character in a code page; none when the page lacks it.
std::optional<char> ByteOf(const std::array<char32_t, 128>& page, char32_t character)
{
    if (character < 0x80)
        return static_cast<char>(character);
    const auto at = std::find(page.begin(), page.end(), character);
    return at == page.end() ? std::nullopt : std::optional(static_cast<char>(0x80 + (at - page.begin())));
}

bool InWindows1251(QChar character) { return ByteOf(model_code_pages::Cp1251, character.unicode()).has_value(); }

// The file bytes of a text, with the encoding's mark if it has one; each character the encoding
// lacks is '?'.
std::string Encoded(const std::string& text, const TFileEncoding& encoding)
{
    std::string bytes(encoding.byteOrderMark ? MarkOf(encoding.encoding) : std::string_view());
    const QString units = QString::fromStdString(text);
    switch (encoding.encoding) {
    case TEncoding::Utf8: return bytes + text;
    case TEncoding::Utf16LE:
    case TEncoding::Utf16BE: {
        const bool bigEndian = encoding.encoding == TEncoding::Utf16BE;
        for (const QChar unit : units) {
            const char high = static_cast<char>(unit.unicode() >> 8);
            const char low = static_cast<char>(unit.unicode() & 0xFF);
            bytes += bigEndian ? high : low;
            bytes += bigEndian ? low : high;
        }
        return bytes;
    }
    default:
        for (const char32_t character : units.toUcs4())
            bytes += ByteOf(*CodePage(encoding.encoding), character).value_or('?');
        return bytes;
    }
}

// The text of file bytes read in the encoding, its mark skipped when the file begins with it;
// none when the bytes are not text in it: ill-formed UTF-8, or UTF-16 of an odd length or with a
// surrogate out of its pair.
std::optional<std::string> Decoded(std::string_view bytes, const TFileEncoding& encoding)
{
    if (encoding.byteOrderMark && BeginsWithMark(bytes, encoding.encoding))
        bytes.remove_prefix(MarkOf(encoding.encoding).size());
    switch (encoding.encoding) {
    case TEncoding::Utf8: {
        QStringDecoder decoder(QStringDecoder::Utf8,
                               QStringDecoder::Flag::ConvertInitialBom | QStringDecoder::Flag::Stateless);
        const QString text = decoder.decode(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
        return decoder.hasError() ? std::nullopt : std::optional(text.toStdString());
    }
    case TEncoding::Utf16LE:
    case TEncoding::Utf16BE: {
        if (bytes.size() % 2 != 0)
            return std::nullopt;
        const bool bigEndian = encoding.encoding == TEncoding::Utf16BE;
        QString text;
        for (std::size_t i = 0; i < bytes.size(); i += 2) {
            const auto first = static_cast<unsigned char>(bytes[i]);
            const auto second = static_cast<unsigned char>(bytes[i + 1]);
            text += QChar(static_cast<char16_t>(bigEndian ? first << 8 | second : second << 8 | first));
        }
        // A surrogate out of its pair makes the bytes no text.
        for (qsizetype i = 0; i < text.size(); ++i) {
            if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
                ++i;
            else if (text[i].isSurrogate())
                return std::nullopt;
        }
        return text.toStdString();
    }
    default: {
        std::u32string characters;
        for (const char byte : bytes) {
            const auto value = static_cast<unsigned char>(byte);
            characters += value < 0x80 ? value : (*CodePage(encoding.encoding))[value - 0x80];
        }
        return QString::fromUcs4(characters.data(), static_cast<qsizetype>(characters.size())).toStdString();
    }
    }
}

// The text as the encoding keeps it: each character it lacks as '?'.
std::string AsKept(const std::string& text, TEncoding encoding)
{
    return Decoded(Encoded(text, {encoding, false}), {encoding, false}).value();
}

// A surveyor's note in Russian, which another program writes for the user to open: two of its
// sentences or more, each a line. One sentence alone is too little Russian for the editor to be
// sure of KOI8-R, and it rightly reads the shortest as Windows-1251.
const char* const NoteSentences[] = {
    "Съёмка участка выполнена электронным тахеометром с пунктов опорной сети.",
    "Высоты пикетов получены тригонометрическим нивелированием в прямом и обратном направлениях.",
    "Невязка теодолитного хода не превышает допустимой, поправки распределены пропорционально длинам сторон.",
    "Координаты поворотных точек границы вычислены в местной системе координат.",
    "Журнал полевых измерений проверен, грубых ошибок не обнаружено.",
};

// Whether the text is such a note: lines that are two sentences of it or more, with a line break
// after the last or not.
bool IsNote(const std::string& text)
{
    std::set<std::string> sentences;
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = std::min(text.find_first_of("\r\n", start), text.size());
        const std::string line = text.substr(start, end - start);
        if (std::find(std::begin(NoteSentences), std::end(NoteSentences), line) == std::end(NoteSentences))
            return false;
        sentences.insert(line);
        start = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
    }
    return sentences.size() >= 2;
}

// Signs of angles and measures that Windows-1251 lacks, typed now and then so that a save asks.
const char* const SignsOutside1251[] = {"′", "″", "≈", "²"};

// Russian letters and the signs the generator types beside ASCII.
bool IsTypedCharacter(char32_t c)
{
    const std::string bytes = QString::fromUcs4(&c, 1).toStdString();
    return (c >= U'А' && c <= U'я') || c == U'Ё' || c == U'ё' ||
           std::find(std::begin(SignsOutside1251), std::end(SignsOutside1251), bytes) != std::end(SignsOutside1251);
}

// A text of fewer non-ASCII bytes is too little Russian to be evidence of KOI8-R or CP866: the
// editor, as a wrong guess garbles a file, wants two lines of plainly Russian text for them at
// the least, and a frame of box drawing, which this test never writes, for less.
constexpr std::size_t FewHighBytes = 20;

// How the editor reads a file, by rules that settle it for the files this test makes: none where
// they do not, and the generator then draws no command that reads the file.
std::optional<TFileEncoding> ExpectedEncoding(const std::string& bytes)
{
    // A mark names its encoding when the rest is text in it.
    for (const TEncoding encoding : {TEncoding::Utf8, TEncoding::Utf16LE, TEncoding::Utf16BE})
        if (BeginsWithMark(bytes, encoding) && Decoded(bytes, {encoding, true}))
            return TFileEncoding{encoding, true};
    const auto highBytes = static_cast<std::size_t>(
        std::count_if(bytes.begin(), bytes.end(), [](char byte) { return static_cast<unsigned char>(byte) >= 0x80; }));
    const TFileEncoding windows1251{TEncoding::Windows1251, false};
    if (highBytes == 0)
        return windows1251;
    // UTF-8 of Russian letters and the typed signs is read as written; other characters the
    // editor weighs by how likely they are in text, which the model does not follow.
    if (const std::optional<std::string> text = Decoded(bytes, {TEncoding::Utf8, false})) {
        const std::u32string characters = QString::fromStdString(*text).toStdU32String();
        const bool typed = std::all_of(characters.begin(), characters.end(),
                                       [](char32_t c) { return c < 0x80 || IsTypedCharacter(c); });
        return typed ? std::optional(TFileEncoding{TEncoding::Utf8, false}) : std::nullopt;
    }
    // The note in a code page is plainly Russian in that one.
    for (const TEncoding page : {TEncoding::Windows1251, TEncoding::Koi8R, TEncoding::Cp866})
        if (IsNote(Decoded(bytes, {page, false}).value()))
            return TFileEncoding{page, false};
    if (highBytes < FewHighBytes)
        return windows1251;
    return std::nullopt;
}

// ---- Text helpers: positions are the editor's, bytes of UTF-8 ---------------------------------
//
// A line break is CR LF, a lone CR or a lone LF, as the editor counts lines.

bool IsContinuation(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) == 0x80; }

// The places a caret can stand: not inside a character, not between CR and LF.
std::vector<std::size_t> Places(const std::string& text)
{
    std::vector<std::size_t> places;
    for (std::size_t i = 0; i <= text.size(); ++i)
        if (i == text.size() || (!IsContinuation(text[i]) && !(text[i] == '\n' && i > 0 && text[i - 1] == '\r')))
            places.push_back(i);
    return places;
}

// The bytes of the character after a place and of the one before it; a line break is one.
std::size_t CharacterAfter(const std::string& text, std::size_t place)
{
    if (place == text.size())
        return 0;
    std::size_t length = text.compare(place, 2, "\r\n") == 0 ? 2 : 1;
    while (place + length < text.size() && IsContinuation(text[place + length]))
        ++length;
    return length;
}

std::size_t CharacterBefore(const std::string& text, std::size_t place)
{
    if (place >= 2 && text.compare(place - 2, 2, "\r\n") == 0)
        return 2;
    std::size_t length = place > 0 ? 1 : 0;
    while (length < place && IsContinuation(text[place - length]))
        ++length;
    return length;
}

// The bytes of the line break at a place; none when there is none.
std::size_t LineBreakAt(const std::string& text, std::size_t place)
{
    if (place >= text.size() || (text[place] != '\r' && text[place] != '\n'))
        return 0;
    return text.compare(place, 2, "\r\n") == 0 ? 2 : 1;
}

// A caret that a Delete left between CR and LF, as they joined, is still on the line they end.
std::size_t LineAt(const std::string& text, std::size_t place)
{
    std::size_t line = 1;
    for (std::size_t i = 0; i < place; ++i) {
        if (const std::size_t length = LineBreakAt(text, i)) {
            line += i + length <= place ? 1 : 0;
            i += length - 1;
        }
    }
    return line;
}

std::size_t LineCount(const std::string& text) { return LineAt(text, text.size()); }

std::size_t LineStart(const std::string& text, std::size_t line)
{
    std::size_t start = 0;
    for (std::size_t i = 1; i < line; ++i) {
        start = text.find_first_of("\r\n", start);
        start += LineBreakAt(text, start);
    }
    return start;
}

std::optional<TLineBreak> FirstLineBreakOf(const std::string& text)
{
    const std::size_t at = text.find_first_of("\r\n");
    if (at == std::string::npos)
        return std::nullopt;
    return LineBreakAt(text, at) == 2 ? TLineBreak::CrLf : text[at] == '\r' ? TLineBreak::Cr : TLineBreak::Lf;
}

// The text with every line break in the style.
std::string WithLineBreaks(const std::string& text, TLineBreak style)
{
    std::string converted;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const std::size_t length = LineBreakAt(text, i);
        converted += length ? std::string(LineBreakText(style)) : std::string(1, text[i]);
        i += length > 0 ? length - 1 : 0;
    }
    return converted;
}

// The length of the UTF-8 character that begins at a place; none when the bytes there are no
// character.
std::size_t CharacterLength(std::string_view bytes)
{
    for (std::size_t length = 1; length <= std::min<std::size_t>(4, bytes.size()); ++length)
        if (Decoded(bytes.substr(0, length), {TEncoding::Utf8, false}))
            return length;
    return 0;
}

// Line breaks, other control bytes and bytes that are no UTF-8 escaped, so that the report shows
// every byte.
std::string Quoted(const std::string& text)
{
    std::string quoted = "'";
    for (std::size_t i = 0; i < text.size();) {
        const char c = text[i];
        const std::size_t length = static_cast<unsigned char>(c) < 0x20 ? 0 : CharacterLength(std::string_view(text).substr(i));
        if (c == '\r' || c == '\n') {
            quoted += c == '\r' ? "\\r" : "\\n";
        } else if (length == 0) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", static_cast<unsigned>(static_cast<unsigned char>(c)));
            quoted += escaped;
        } else {
            quoted.append(text, i, length);
        }
        i += std::max<std::size_t>(length, 1);
    }
    return quoted + "'";
}

std::string Quoted(const QString& text) { return Quoted(text.toStdString()); }

// Only a letter whose partner Windows-1251 holds as well folds.
QChar Folded(QChar character)
{
    const QChar lower = character.toLower();
    return InWindows1251(character) && InWindows1251(lower) ? lower : character;
}

QString Folded(const QString& text)
{
    QString folded = text;
    for (QChar& character : folded)
        character = Folded(character);
    return folded;
}

// Replace all as the user expects it: occurrences from the start, each search going on after the
// one before; without match case the letters of Windows-1251 fold to lower case (one UTF-16 unit
// each, so positions keep); a whole word has no word character on either side: a Latin or
// Cyrillic letter of Windows-1251, a digit 0-9 or '_'.
std::pair<std::string, std::size_t> ReplacedText(const std::string& utf8, const std::string& find,
                                                 const std::string& with, bool wholeWord, bool matchCase)
{
    const QString text = QString::fromStdString(utf8);
    const QString haystack = matchCase ? text : Folded(text);
    const QString needle = matchCase ? QString::fromStdString(find) : Folded(QString::fromStdString(find));
    const auto isWord = [&text](qsizetype i) {
        if (i < 0 || i >= text.size())
            return false;
        const QChar c = text[i];
        const bool letter = c.isLetter() && (c.script() == QChar::Script_Latin || c.script() == QChar::Script_Cyrillic);
        return (letter && InWindows1251(c)) || (c >= u'0' && c <= u'9') || c == u'_';
    };
    QString result;
    std::size_t count = 0;
    qsizetype copied = 0;
    for (qsizetype at = haystack.indexOf(needle); at >= 0; at = haystack.indexOf(needle, at)) {
        if (wholeWord && (isWord(at - 1) || isWord(at + needle.size()))) {
            ++at;
            continue;
        }
        result += text.mid(copied, at - copied) + QString::fromStdString(with);
        at += needle.size();
        copied = at;
        ++count;
    }
    return {(result + text.mid(copied)).toStdString(), count};
}

// ---- Commands ---------------------------------------------------------------------------------

enum class TKind {
    Type, Delete, Backspace, Cut, Copy, Paste, DeleteSelection, Undo, ReplaceAll, WordWrap, GoToLine,
    DateLine, New, Save, SaveAs, OpenSaved, OpenUnreadable, OpenWrittenElsewhere, OtherProgramWrites, ComeBack, Reopen,
    SaveEncoding, ConvertLineBreaks, ConvertAngles, Crash
};

struct TCommand {
    TKind kind;
    // The caret's place, or the selection the command acts on.
    std::size_t start = 0;
    std::size_t end = 0;
    // Typed text ('\n' for Enter), the find text and its replacement, or the note another program
    // writes.
    std::string text;
    std::string with;
    bool wholeWord = false;
    bool matchCase = false;
    // Go to line: a text the dialog refuses first, if any; the line, or none to cancel.
    std::optional<QString> refusedLine;
    std::optional<std::size_t> line;
    QTime time;
    // File commands: the answer to a save prompt, the name for a save dialog (none cancels it),
    // and the file to open; names are inside the run's folder.
    TMessageAnswer answer = TMessageAnswer::No;
    std::optional<QString> saveName;
    QString openName;
    // While the user is in another program, another one appends these bytes to the document's
    // file, or writes the file anew with them, by a rename; or it writes the note in an encoding
    // to the file the user opens next.
    bool appends = false;
    std::string written;
    TFileEncoding writtenIn;
    // The answer to the question on characters the save encoding lacks: the button's index.
    int unencodableAnswer = 0;
    // The encoding the file is read again in, the one chosen for saving, the style the line
    // breaks are converted to.
    TEncoding reopenEncoding = TEncoding::Windows1251;
    TFileEncoding saveEncoding;
    TLineBreak lineBreak = TLineBreak::CrLf;
    // The angles of the selection: the dialog's choice, none when it is cancelled.
    std::optional<TAngleDialog> angles;
    // A question about another program's change answered with its first button (read the file
    // again, or write over it), or with the one that keeps the text or the file.
    bool firstChoice = false;
};

const QString UnencodableAnswers[] = {QStringLiteral("Сохранить в UTF-8"), QStringLiteral("Заменить на «?»"),
                                      QStringLiteral("Отмена")};

// The encodings a save can write, each as the menu names it.
const std::pair<TFileEncoding, const char*> SaveEncodings[] = {
    {{TEncoding::Windows1251, false}, "Windows-1251"}, {{TEncoding::Utf8, false}, "UTF-8"},
    {{TEncoding::Utf8, true}, "UTF-8 с BOM"},         {{TEncoding::Utf16LE, true}, "UTF-16 LE"},
    {{TEncoding::Utf16BE, true}, "UTF-16 BE"},         {{TEncoding::Koi8R, false}, "KOI8-R"},
    {{TEncoding::Cp866, false}, "CP866"},
};

const std::pair<TLineBreak, const char*> LineBreakItems[] = {
    {TLineBreak::CrLf, "Windows (CR LF)"}, {TLineBreak::Lf, "Unix (LF)"}, {TLineBreak::Cr, "Mac (CR)"}};

const char* SaveEncodingCaption(const TFileEncoding& encoding)
{
    for (const auto& [item, caption] : SaveEncodings)
        if (item == encoding)
            return caption;
    return "?";
}

const char* LineBreakCaption(TLineBreak style)
{
    for (const auto& [item, caption] : LineBreakItems)
        if (item == style)
            return caption;
    return "?";
}

const char* AnswerName(TMessageAnswer answer)
{
    switch (answer) {
    case TMessageAnswer::Yes: return "Yes";
    case TMessageAnswer::No: return "No";
    case TMessageAnswer::Cancel: return "Cancel";
    default: return "Ok";
    }
}

// What the windows that a command opens are asked and answer, and what it writes and shows, as
// the model predicts it.
struct TScript {
    std::vector<TMessageAnswer> boxes;
    // The captions of the buttons pressed.
    std::vector<QString> choices;
    std::vector<std::optional<QString>> fileDialogs;  // names; none cancels
    std::vector<std::optional<QString>> lineDialogs;
    std::vector<std::optional<TAngleDialog>> angleDialogs;
    int progresses = 0;
    std::optional<QString> status;
    // The windows in the order they come, for the report.
    std::vector<std::string> windows;

    void Box(const char* what, TMessageAnswer answer)
    {
        boxes.push_back(answer);
        windows.push_back(std::string(what) + ": " + AnswerName(answer));
    }

    void Choice(const char* what, const QString& answer)
    {
        choices.push_back(answer);
        windows.push_back(std::string(what) + ": " + Quoted(answer));
    }

    void FileDialog(const char* what, const std::optional<QString>& name)
    {
        fileDialogs.push_back(name);
        windows.push_back(std::string(what) + ": " + (name ? Quoted(*name) : std::string("cancelled")));
    }

    void LineDialog(const std::optional<QString>& text)
    {
        lineDialogs.push_back(text);
        windows.push_back(std::string("line dialog: ") + (text ? Quoted(*text) : std::string("cancelled")));
    }
};

std::string Describe(const TCommand& c, const TScript& script)
{
    std::ostringstream out;
    const auto range = [&c] { return std::to_string(c.start) + ".." + std::to_string(c.end); };
    switch (c.kind) {
    case TKind::Type: out << "type " << Quoted(c.text) << " at " << c.start; break;
    case TKind::Delete: out << "Delete at " << c.start; break;
    case TKind::Backspace: out << "Backspace at " << c.start; break;
    case TKind::Cut: out << "cut " << range(); break;
    case TKind::Copy: out << "copy " << range(); break;
    case TKind::Paste: out << "paste over " << range(); break;
    case TKind::DeleteSelection: out << "delete " << range() << " (Правка > Удалить)"; break;
    case TKind::Undo: out << "undo"; break;
    case TKind::ReplaceAll:
        out << "replace all " << Quoted(c.text) << " with " << Quoted(c.with) << (c.wholeWord ? ", whole word" : "")
            << (c.matchCase ? ", match case" : "");
        break;
    case TKind::WordWrap: out << "word wrap"; break;
    case TKind::GoToLine: out << "go to line"; break;
    case TKind::DateLine: out << "time and date at " << c.time.toString().toStdString(); break;
    case TKind::New: out << "new"; break;
    case TKind::Save: out << "save"; break;
    case TKind::SaveAs: out << "save as"; break;
    case TKind::OpenSaved: out << "open"; break;
    case TKind::OpenUnreadable: out << "open a file that cannot be read"; break;
    case TKind::OpenWrittenElsewhere:
        out << "another program writes " << Quoted(c.openName) << " in " << SaveEncodingCaption(c.writtenIn) << " as "
            << Quoted(c.text) << "; open it";
        break;
    case TKind::OtherProgramWrites:
        out << "while the user is elsewhere, another program " << (c.appends ? "appends " : "writes the file anew as ")
            << Quoted(c.written);
        break;
    case TKind::ComeBack: out << "the user comes back to the window from another program"; break;
    case TKind::Reopen: out << "reopen in " << EncodingCaption(c.reopenEncoding); break;
    case TKind::SaveEncoding: out << "save in " << SaveEncodingCaption(c.saveEncoding); break;
    case TKind::ConvertLineBreaks: out << "line breaks to " << LineBreakCaption(c.lineBreak); break;
    case TKind::ConvertAngles:
        out << "convert the angles of " << range();
        if (c.angles)
            out << " from unit " << int(c.angles->From) << " to " << int(c.angles->To)
                << (c.angles->Symbols ? " with symbols, seconds to " + std::to_string(c.angles->SecondsDecimals) : "");
        else
            out << ", cancelled";
        break;
    case TKind::Crash: out << "crash: the window is dropped as a kill would drop it, and a new one starts"; break;
    }
    for (const std::string& window : script.windows)
        out << "; " << window;
    return out.str();
}

// ---- The model of the window ------------------------------------------------------------------

const std::string FirstClipboard = "буфер 7";

struct TWindowModel {
    TTextHistoryModel document;
    QString folder;
    QString path;
    // Unknown after Undo and Replace all, which put the caret where the editor's history says.
    std::optional<std::size_t> caret = 0;
    bool wordWrap = false;
    std::string clipboard = FirstClipboard;
    // The encoding the next save writes.
    TFileEncoding encoding;
    // Each file that a save or another program wrote, as it is now, and the name saved last.
    struct TFile {
        std::string bytes;
        // The encoding it was last written in, which another program that adds to it keeps.
        TFileEncoding encoding;
    };
    std::map<QString, TFile> files;
    QString lastSaved;
    // Another program wrote the document's file since the window read or wrote it, and whether the
    // user was asked about the file as it stands.
    bool changedOutside = false;
    bool askedAbout = false;
    // A file was read that the model's rules do not foresee, or a text with U+FFFE or U+FFFF: the
    // editor keeps each as three characters of a byte, which a Backspace takes apart, as
    // Scintilla holds them, and the model does not follow that. No command drawn leads here.
    bool unforeseen = false;
    // The recovery journal of the document's unsaved changes: none while it is unmodified, else
    // one that starts from its file or one that holds a whole text (the document was untitled,
    // its file was another by the first change, or a whole text took the place of it since); and
    // whether a journal that a recovery could not apply waits for the next start.
    enum class TJournal { None, FromFile, WholeText } journal = TJournal::None;
    bool keptJournal = false;

    QString PathOf(const QString& name) const { return QDir(folder).filePath(name); }
    QString Caption() const { return QStringLiteral("Марвольт - ") + (path.isEmpty() ? QStringLiteral("Безымянный") : path); }
};

// The document takes the file as it is now.
void BelongTo(TWindowModel& m, const QString& path)
{
    m.path = path;
    m.changedOutside = false;
    m.askedAbout = false;
}

// Nothing that another program wrote to the document's file is written over without a question.
bool MayOverwrite(TWindowModel& m, const QString& path, const TCommand& c, TScript& script)
{
    if (path != m.path || !m.changedOutside)
        return true;
    m.askedAbout = true;
    script.Choice("overwrite question", c.firstChoice ? Overwrite : KeepFile);
    return c.firstChoice;
}

// Characters that the encoding lacks are written in UTF-8, or put as '?' in the text as one
// step, or the save stops, as the user answers.
bool SettleUnencodable(TWindowModel& m, const TCommand& c, TScript& script)
{
    const std::string kept = AsKept(m.document.Text(), m.encoding.encoding);
    if (kept == m.document.Text())
        return true;
    script.Choice("question on characters the encoding lacks", UnencodableAnswers[c.unencodableAnswer]);
    switch (c.unencodableAnswer) {
    case 0: m.encoding = {TEncoding::Utf8, false}; return true;
    case 1:
        if (m.caret)
            m.caret = AsKept(m.document.Text().substr(0, *m.caret), m.encoding.encoding).size();
        m.document.ReplaceWholeText(kept, m.document.LineBreak());
        return true;
    default: return false;
    }
}

bool Write(TWindowModel& m, const QString& path, const TCommand& c, TScript& script)
{
    if (!MayOverwrite(m, path, c, script) || !SettleUnencodable(m, c, script))
        return false;
    ++script.progresses;
    m.files[path] = {Encoded(m.document.Text(), m.encoding), m.encoding};
    m.lastSaved = QDir(m.folder).relativeFilePath(path);
    m.document.MarkSaved();
    BelongTo(m, path);
    return true;
}

bool SaveAs(TWindowModel& m, const TCommand& c, TScript& script)
{
    script.FileDialog("save dialog", c.saveName);
    return c.saveName && Write(m, m.PathOf(*c.saveName), c, script);
}

// An untitled document is written by Save As and then once more.
bool Save(TWindowModel& m, const TCommand& c, TScript& script)
{
    if (m.path.isEmpty() && !SaveAs(m, c, script))
        return false;
    return Write(m, m.path, c, script);
}

bool SaveOrDiscard(TWindowModel& m, const TCommand& c, TScript& script)
{
    if (!m.document.Modified())
        return true;
    script.Box("save prompt", c.answer);
    return c.answer == TMessageAnswer::No || (c.answer == TMessageAnswer::Yes && Save(m, c, script));
}

// The document takes the file's text in the encoding, with the style of its first line break.
void Read(TWindowModel& m, const QString& path, const TFileEncoding& encoding, std::string text)
{
    if (text.find("\xEF\xBF\xBE") != std::string::npos || text.find("\xEF\xBF\xBF") != std::string::npos)
        m.unforeseen = true;
    BelongTo(m, path);
    m.encoding = encoding;
    const TLineBreak lineBreak = FirstLineBreakOf(text).value_or(TLineBreak::CrLf);
    m.document.Reset(std::move(text), lineBreak);
}

// A file is read in the encoding its bytes show.
void ReadDetected(TWindowModel& m, const QString& path)
{
    const std::string& bytes = m.files.at(path).bytes;
    const std::optional<TFileEncoding> encoding = ExpectedEncoding(bytes);
    if (!encoding) {
        m.unforeseen = true;
        return;
    }
    Read(m, path, *encoding, Decoded(bytes, *encoding).value());
}

void Open(TWindowModel& m, const TCommand& c, TScript& script)
{
    if (!SaveOrDiscard(m, c, script))
        return;
    script.FileDialog("open dialog", c.openName);
    ++script.progresses;
    if (c.kind == TKind::OpenUnreadable) {
        script.Box("error box", TMessageAnswer::Ok);
        return;
    }
    ReadDetected(m, m.PathOf(c.openName));
    m.caret = 0;
}

// An untitled document has no file to read again; bytes that are not text in the encoding
// leave the document as it was, with an error. The file keeps its mark when it begins with the
// encoding's.
void Reopen(TWindowModel& m, const TCommand& c, TScript& script)
{
    if (m.path.isEmpty() || !SaveOrDiscard(m, c, script))
        return;
    ++script.progresses;
    const std::string& bytes = m.files.at(m.path).bytes;
    const TFileEncoding encoding{c.reopenEncoding, BeginsWithMark(bytes, c.reopenEncoding)};
    std::optional<std::string> text = Decoded(bytes, encoding);
    if (!text) {
        script.Box("error box", TMessageAnswer::Ok);
        return;
    }
    Read(m, m.path, encoding, std::move(*text));
    m.caret = 0;
}

void ChooseSaveEncoding(TWindowModel& m, const TCommand& c)
{
    if (c.saveEncoding == m.encoding)
        return;
    m.encoding = c.saveEncoding;
    m.document.MarkChanged();
}

// One step that Undo takes back, style and all; nothing when the text and the style already
// are as asked. The caret stays beside the same characters.
void ConvertLineBreaksIn(TWindowModel& m, const TCommand& c)
{
    const std::string& text = m.document.Text();
    std::string converted = WithLineBreaks(text, c.lineBreak);
    if (converted == text && m.document.LineBreak() == c.lineBreak)
        return;
    if (m.caret)
        m.caret = WithLineBreaks(text.substr(0, *m.caret), c.lineBreak).size();
    m.document.ReplaceWholeText(std::move(converted), c.lineBreak);
}

void OtherProgramWrites(TWindowModel& m, const TCommand& c)
{
    std::string& bytes = m.files.at(m.path).bytes;
    bytes = c.appends ? bytes + c.written : c.written;
    m.changedOutside = true;
    m.askedAbout = false;
}

// Once per change, the question whether to read the file again; read again, the caret stays on
// its line where the new text has it.
void ComeBack(TWindowModel& m, const TCommand& c, TScript& script)
{
    if (!m.changedOutside || m.askedAbout)
        return;
    m.askedAbout = true;
    if (m.document.Modified())
        script.Choice("question with edits", c.firstChoice ? RereadLosingEdits : KeepEdits);
    else
        script.Choice("question", c.firstChoice ? Reread : KeepText);
    if (!c.firstChoice)
        return;
    ++script.progresses;
    const std::optional<std::size_t> line =
        m.caret ? std::optional(LineAt(m.document.Text(), *m.caret)) : std::nullopt;
    ReadDetected(m, m.path);
    if (line)
        m.caret = LineStart(m.document.Text(), std::min(*line, LineCount(m.document.Text())));
}

void ReplaceAll(TWindowModel& m, const TCommand& c, TScript& script)
{
    auto [text, count] = ReplacedText(m.document.Text(), c.text, c.with, c.wholeWord, c.matchCase);
    if (count == 0) {
        script.status = QStringLiteral("Текст '%1' не найден").arg(QString::fromStdString(c.text));
        return;
    }
    script.status = QStringLiteral("Заменено: %1").arg(count);
    m.document.ReplaceWholeText(std::move(text), m.document.LineBreak());
    m.caret.reset();
}

// The model converts with the core's routine, which the core's tests hold to the converter; what
// it checks here is the window's part: the selection, the one step, the status bar.
void ConvertAnglesIn(TWindowModel& m, const TCommand& c, TScript& script)
{
    m.caret = c.end;
    if (c.start == c.end) {
        script.Box("the angles need a selection", TMessageAnswer::Ok);
        return;
    }
    script.angleDialogs.push_back(c.angles);
    script.windows.push_back(c.angles ? "angle dialog: OK" : "angle dialog: cancelled");
    if (!c.angles)
        return;
    struct TStringRoom : TTextRoom {
        std::string text;
        std::size_t asked = 0;
        char* Room(std::size_t size) override
        {
            text.resize(text.size() + (asked = size));
            return text.data() + text.size() - size;
        }
        void Written(std::size_t size) override { text.resize(text.size() - asked + size); }
    } room;
    const TAngleForm form{c.angles->From, c.angles->To,
                          c.angles->Symbols ? std::optional(c.angles->SecondsDecimals) : std::nullopt};
    const TTextRange range{c.start, c.end};
    const TAnglesConverted converted = ConvertAngles(m.document.Text(), {&range, 1}, form, c.end, room);
    QString status = QStringLiteral("Переведено углов: %1").arg(converted.converted);
    if (converted.converted != 0)
        m.document.ReplaceWholeText(std::move(room.text), m.document.LineBreak());
    m.caret = converted.position;
    if (converted.refused != 0) {
        const std::string& text = m.document.Text();
        const std::size_t line = LineAt(text, converted.firstRefused);
        const std::size_t lineStart = LineStart(text, line);
        const auto column =
            QString::fromStdString(text.substr(lineStart, converted.firstRefused - lineStart)).toUcs4().size() + 1;
        status += QStringLiteral(", не переведено: %1 (первое — строка %2, столбец %3)")
                      .arg(converted.refused)
                      .arg(line)
                      .arg(column);
    }
    script.status = status;
}

void Type(TWindowModel& m, const TCommand& c)
{
    std::size_t place = c.start;
    for (const QChar character : QString::fromStdString(c.text)) {
        const std::string bytes =
            character == u'\n' ? std::string(LineBreakText(m.document.LineBreak())) : QString(character).toStdString();
        m.document.Type(place, bytes);
        place += bytes.size();
    }
    m.caret = place;
}

const QDate ClockDate(2024, 3, 9);

// The date line as the regional settings write the scripted clock: the format is tested on its
// own; here only where the line goes matters.
std::string DateLine(QTime time)
{
    return (FormatLongTime(time) + u' ' + FormatShortDate(ClockDate)).toStdString();
}

const QString RecoverJournal = QStringLiteral("Восстановить");
const QString DeleteJournal = QStringLiteral("Удалить");

// The new window offers a journal kept before, which the user deletes, then the document's own:
// recovered as it was, without its history, unless the file it starts from is another now,
// when the user is told and the journal kept.
void Crash(TWindowModel& m, TScript& script)
{
    if (std::exchange(m.keptJournal, false))
        script.Choice("the recovery of a journal kept before", DeleteJournal);
    const bool refused = m.journal == TWindowModel::TJournal::FromFile && m.changedOutside;
    if (m.journal != TWindowModel::TJournal::None) {
        script.Choice("the recovery question", RecoverJournal);
        if (refused) {
            script.Box("the file changed since the journal began", TMessageAnswer::Ok);
            m.keptJournal = true;
        } else {
            ++script.progresses;
        }
    }
    m.wordWrap = false;
    m.askedAbout = false;
    if (m.journal == TWindowModel::TJournal::None || refused) {
        m.document.Reset("");
        m.encoding = {};
        BelongTo(m, QString());
        m.journal = TWindowModel::TJournal::None;
        m.caret = 0;
        return;
    }
    m.document.Reset(m.document.Text(), m.document.LineBreak());
    m.document.MarkChanged();
    m.caret.reset();
}

// The journal follows the document: it starts at the first change after the document was read,
// saved or made new, from the file when the file still is as the document read it, and goes
// once the document is unmodified.
void FollowJournal(TWindowModel& m, std::size_t wholeTextChangesBefore, bool changedOutsideBefore)
{
    const bool wholeText = m.document.WholeTextChanges() != wholeTextChangesBefore;
    if (!m.document.Modified())
        m.journal = TWindowModel::TJournal::None;
    else if (m.journal == TWindowModel::TJournal::None)
        m.journal = wholeText || m.path.isEmpty() || changedOutsideBefore ? TWindowModel::TJournal::WholeText
                                                                           : TWindowModel::TJournal::FromFile;
    else if (wholeText)
        m.journal = TWindowModel::TJournal::WholeText;
}

TScript ApplyToWindow(TWindowModel& m, const TCommand& c);

// Applies the command to the model; what its windows will be asked and answer.
TScript Apply(TWindowModel& m, const TCommand& c)
{
    if (c.kind == TKind::Crash) {
        TScript script;
        Crash(m, script);
        return script;
    }
    const std::size_t wholeTextChanges = m.document.WholeTextChanges();
    const bool changedOutside = m.changedOutside;
    TScript script = ApplyToWindow(m, c);
    FollowJournal(m, wholeTextChanges, changedOutside);
    return script;
}

TScript ApplyToWindow(TWindowModel& m, const TCommand& c)
{
    TScript script;
    const std::string& text = m.document.Text();
    switch (c.kind) {
    case TKind::Type: Type(m, c); break;
    case TKind::Delete:
        if (const std::size_t length = CharacterAfter(text, c.start))
            m.document.RemoveCharacter(c.start, length);
        m.caret = c.start;
        break;
    case TKind::Backspace: {
        const std::size_t length = CharacterBefore(text, c.start);
        if (length > 0)
            m.document.RemoveCharacter(c.start - length, length);
        m.caret = c.start - length;
        break;
    }
    case TKind::Cut:
        m.clipboard = text.substr(c.start, c.end - c.start);
        m.document.Group(c.start, c.end, "");
        m.caret = c.start;
        break;
    case TKind::Copy:
        m.clipboard = text.substr(c.start, c.end - c.start);
        m.caret = c.end;
        break;
    case TKind::Paste: {
        // The pasted line breaks take the text's style.
        const std::string pasted = WithLineBreaks(m.clipboard, m.document.LineBreak());
        m.document.Group(c.start, c.end, pasted);
        m.caret = c.start + pasted.size();
        break;
    }
    case TKind::DeleteSelection:
        m.document.Group(c.start, c.end, "");
        m.caret = c.start;
        break;
    case TKind::Undo:
        m.document.Undo();
        m.caret.reset();
        break;
    case TKind::ReplaceAll: ReplaceAll(m, c, script); break;
    case TKind::WordWrap: m.wordWrap = !m.wordWrap; break;
    case TKind::GoToLine:
        if (c.refusedLine) {
            script.LineDialog(c.refusedLine);
            script.Box("warning", TMessageAnswer::Ok);
        }
        script.LineDialog(c.line ? std::optional(QString::number(*c.line)) : std::nullopt);
        if (c.line)
            m.caret = LineStart(text, *c.line);
        break;
    case TKind::DateLine:
        m.document.AppendLine(DateLine(c.time));
        m.caret = m.document.Text().size();
        break;
    case TKind::New:
        if (SaveOrDiscard(m, c, script)) {
            m.document.Reset("");
            m.encoding = {};
            BelongTo(m, QString());
            m.caret = 0;
        }
        break;
    case TKind::Save: Save(m, c, script); break;
    case TKind::SaveAs: SaveAs(m, c, script); break;
    case TKind::OpenWrittenElsewhere:
        m.files[m.PathOf(c.openName)] = {c.written, c.writtenIn};
        Open(m, c, script);
        break;
    case TKind::OpenSaved:
    case TKind::OpenUnreadable: Open(m, c, script); break;
    case TKind::OtherProgramWrites: OtherProgramWrites(m, c); break;
    case TKind::ComeBack: ComeBack(m, c, script); break;
    case TKind::Reopen: Reopen(m, c, script); break;
    case TKind::SaveEncoding: ChooseSaveEncoding(m, c); break;
    case TKind::ConvertLineBreaks: ConvertLineBreaksIn(m, c); break;
    case TKind::ConvertAngles: ConvertAnglesIn(m, c, script); break;
    case TKind::Crash: break;
    }
    return script;
}

// Whether the command fits the model as it stands: its places are places of the text, a
// selection it copies holds no NUL (the editor's clipboard takes a selection only up to its
// first), the file it opens is there, a line it refuses is out of the text, another program's
// write makes the file grow (so that the window sees it whatever the file system's clock says,
// FileStamp.h), and every file it reads the model foresees. The generator draws only such
// commands; a shrunk sequence whose commands do not all fit is not tried.
bool Fits(const TWindowModel& m, const TCommand& c)
{
    const std::string& text = m.document.Text();
    const std::vector<std::size_t> places = Places(text);
    const auto isPlace = [&places](std::size_t at) { return std::binary_search(places.begin(), places.end(), at); };
    const auto lines = LineCount(text);
    bool fits = true;
    switch (c.kind) {
    case TKind::Type:
    case TKind::Delete:
    case TKind::Backspace: fits = isPlace(c.start); break;
    case TKind::Cut:
    case TKind::Copy:
        fits = text.find('\0', c.start) >= c.end;
        [[fallthrough]];
    case TKind::DeleteSelection: fits = fits && c.start < c.end && isPlace(c.start) && isPlace(c.end); break;
    case TKind::Paste:
    case TKind::ConvertAngles: fits = c.start <= c.end && isPlace(c.start) && isPlace(c.end); break;
    case TKind::GoToLine: {
        bool number = false;
        const int refused = c.refusedLine ? c.refusedLine->toInt(&number) : 0;
        fits = (!c.line || *c.line <= lines) && (!number || refused < 1 || static_cast<std::size_t>(refused) > lines);
        break;
    }
    case TKind::OpenSaved: fits = m.files.contains(m.PathOf(c.openName)); break;
    case TKind::OpenWrittenElsewhere: fits = m.PathOf(c.openName) != m.path; break;
    case TKind::OtherProgramWrites:
        fits = !m.path.isEmpty() && (c.appends ? !c.written.empty() : c.written.size() > m.files.at(m.path).bytes.size());
        if (fits) {
            TWindowModel written = m;
            OtherProgramWrites(written, c);
            fits = ExpectedEncoding(written.files.at(m.path).bytes).has_value();
        }
        break;
    default: break;
    }
    if (!fits)
        return false;
    TWindowModel after = m;
    Apply(after, c);
    return !after.unforeseen;
}

// ---- The generator: commands drawn from a seed, with places that fit the model's text --------

const QString SaveNames[] = {QStringLiteral("участок.txt"), QStringLiteral("ход 2.txt"), QStringLiteral("points.txt")};
// A folder, and a file in a folder that does not exist.
const QString UnreadableNames[] = {QStringLiteral("папка.txt"), QStringLiteral("нет/файла.txt")};
// The files another program writes its note to, for the user to open.
const QString ElsewhereNames[] = {QStringLiteral("журнал.txt"), QStringLiteral("notes.txt")};
const char* const Characters[] = {"a", "b", "x", "Z", "Q", "1", "2", "0", " ", ",", ".", "_",
                                  "п", "к", "я", "ё", "Ж", "Ю", "Р", "Ё"};

// How often each command is drawn: typing and Undo most, so that Undo meets every kind of step
// and the save point. A kind left out is never drawn.
const std::pair<TKind, int> KindWeights[] = {
    {TKind::Type, 20},
    {TKind::Delete, 6},
    {TKind::Backspace, 6},
    {TKind::Cut, 4},
    {TKind::Copy, 3},
    {TKind::Paste, 5},
    {TKind::DeleteSelection, 3},
    {TKind::Undo, 14},
    {TKind::ReplaceAll, 6},
    {TKind::WordWrap, 2},
    {TKind::GoToLine, 4},
    {TKind::DateLine, 4},
    {TKind::New, 3},
    {TKind::Save, 4},
    {TKind::SaveAs, 3},
    {TKind::OpenSaved, 3},
    {TKind::OpenUnreadable, 2},
    {TKind::OpenWrittenElsewhere, 2},
    {TKind::OtherProgramWrites, 4},
    {TKind::ComeBack, 4},
    {TKind::Reopen, 2},
    {TKind::SaveEncoding, 2},
    {TKind::ConvertLineBreaks, 2},
    {TKind::ConvertAngles, 3},
    {TKind::Crash, 2},
};

class TCommandGenerator {
public:
    explicit TCommandGenerator(unsigned seed) : random_(seed) {}

    // A command that fits the model (Fits); typing where the kind drawn does not.
    TCommand Next(const TWindowModel& m)
    {
        static const std::vector<int> weights = [] {
            std::vector<int> all;
            for (const auto& [kind, weight] : KindWeights)
                all.push_back(weight);
            return all;
        }();
        TCommand c{KindWeights[std::discrete_distribution<std::size_t>(weights.begin(), weights.end())(random_)].first};
        const std::string& text = m.document.Text();
        const bool selects = c.kind == TKind::Cut || c.kind == TKind::Copy || c.kind == TKind::DeleteSelection;
        if ((selects && Places(text).size() < 2) || (c.kind == TKind::OpenSaved && m.lastSaved.isEmpty()) ||
            (c.kind == TKind::OtherProgramWrites && m.path.isEmpty()))
            c.kind = TKind::Type;
        Fill(c, m);
        if (!Fits(m, c)) {
            c = TCommand{TKind::Type};
            Fill(c, m);
        }
        return c;
    }

private:
    void Fill(TCommand& c, const TWindowModel& m)
    {
        const std::string& text = m.document.Text();
        switch (c.kind) {
        case TKind::Type:
            c.start = Place(text);
            c.text = Typed(false);
            break;
        case TKind::Delete:
        case TKind::Backspace: c.start = Place(text); break;
        case TKind::Cut:
        case TKind::Copy:
        case TKind::DeleteSelection:
        case TKind::Paste:
            do {
                c.start = Place(text);
                c.end = Place(text);
            } while (c.kind != TKind::Paste && c.start == c.end);
            if (c.start > c.end)
                std::swap(c.start, c.end);
            // The editor's clipboard takes a selection only up to its first NUL, which a file read
            // in the wrong encoding may hold; such a selection is deleted instead.
            if ((c.kind == TKind::Cut || c.kind == TKind::Copy) &&
                text.find('\0', c.start) < c.end)
                c.kind = TKind::DeleteSelection;
            break;
        case TKind::ReplaceAll: FillReplaceAll(c, text); break;
        case TKind::GoToLine: FillGoToLine(c, LineCount(text)); break;
        case TKind::DateLine: c.time = QTime(Number(0, 23), Number(0, 59), Number(0, 59)); break;
        case TKind::OpenSaved: c.openName = m.lastSaved; break;
        case TKind::OpenUnreadable: c.openName = UnreadableNames[Number(0, 1)]; break;
        case TKind::OpenWrittenElsewhere: FillWrittenElsewhere(c); break;
        case TKind::OtherProgramWrites: FillOtherProgramWrites(c, m.files.at(m.path)); break;
        case TKind::Reopen:
            c.reopenEncoding = EncodingCaptions[Number(0, static_cast<int>(std::size(EncodingCaptions)) - 1)].first;
            break;
        case TKind::SaveEncoding: c.saveEncoding = SaveEncodings[Number(0, static_cast<int>(std::size(SaveEncodings)) - 1)].first; break;
        case TKind::ConvertLineBreaks: c.lineBreak = LineBreakItems[Number(0, 2)].first; break;
        case TKind::ConvertAngles: FillConvertAngles(c, text); break;
        default: break;
        }
        c.firstChoice = Number(0, 1) == 0;
        c.unencodableAnswer = Number(0, 2);
        c.answer = std::array{TMessageAnswer::Yes, TMessageAnswer::No, TMessageAnswer::Cancel}[Number(0, 2)];
        if (Number(0, 4) > 0)
            c.saveName = SaveNames[Number(0, 2)];
    }

    int Number(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }

    std::size_t Place(const std::string& text)
    {
        const std::vector<std::size_t> places = Places(text);
        return places[Number(0, static_cast<int>(places.size()) - 1)];
    }

    // Latin and Cyrillic letters, digits and signs; unless for a field, an Enter now and then, and
    // more rarely a sign that Windows-1251 lacks.
    std::string Typed(bool field)
    {
        std::string typed;
        for (int i = Number(1, 6); i > 0; --i) {
            if (!field && Number(0, 7) == 0)
                typed += "\n";
            else if (!field && Number(0, 24) == 0)
                typed += SignsOutside1251[Number(0, static_cast<int>(std::size(SignsOutside1251)) - 1)];
            else
                typed += Characters[Number(0, static_cast<int>(std::size(Characters)) - 1)];
        }
        return typed;
    }

    void FillReplaceAll(TCommand& c, const std::string& text)
    {
        // Mostly a piece of the text, in either case, so that it is found.
        const std::size_t start = Place(text);
        std::size_t end = start;
        for (int i = Number(1, 3); i > 0 && end < text.size() && !LineBreakAt(text, end); --i)
            end += CharacterAfter(text, end);
        QString find = QString::fromStdString(end > start && Number(0, 2) > 0 ? text.substr(start, end - start) : Typed(true));
        if (Number(0, 2) == 0)
            find = Number(0, 1) ? find.toUpper() : find.toLower();
        c.text = find.toStdString();
        c.with = Number(0, 5) == 0 ? std::string() : Typed(true);
        c.wholeWord = Number(0, 2) == 0;
        c.matchCase = Number(0, 1) == 0;
    }

    // A point added at the end, or a line put in anywhere by a program that writes the file anew,
    // in the encoding the file was written in and with its line breaks: the file only grows.
    void FillOtherProgramWrites(TCommand& c, const TWindowModel::TFile& file)
    {
        const std::string text = Decoded(file.bytes, file.encoding).value();
        const std::string line = Typed(true) + std::string(LineBreakText(FirstLineBreakOf(text).value_or(TLineBreak::CrLf)));
        c.appends = Number(0, 1) == 0;
        const std::size_t at = LineStart(text, Number(1, static_cast<int>(LineCount(text))));
        c.written = c.appends ? Encoded(line, {file.encoding.encoding, false})
                              : Encoded(std::string(text).insert(at, line), file.encoding);
    }

    // Sentences of the note in any order, each a line, in any encoding a save can write.
    void FillWrittenElsewhere(TCommand& c)
    {
        std::vector<std::string> sentences(std::begin(NoteSentences), std::end(NoteSentences));
        std::shuffle(sentences.begin(), sentences.end(), random_);
        sentences.resize(Number(2, static_cast<int>(sentences.size())));
        const std::string lineBreak = Number(0, 1) == 0 ? "\r\n" : "\n";
        for (const std::string& sentence : sentences)
            c.text += (c.text.empty() ? "" : lineBreak) + sentence;
        if (Number(0, 1) == 0)
            c.text += lineBreak;
        c.writtenIn = SaveEncodings[Number(0, static_cast<int>(std::size(SaveEncodings)) - 1)].first;
        c.written = Encoded(c.text, c.writtenIn);
        c.openName = ElsewhereNames[Number(0, 1)];
    }

    // Mostly a selection, now and then none; mostly OK, with any units and either form.
    void FillConvertAngles(TCommand& c, const std::string& text)
    {
        c.start = Place(text);
        c.end = Number(0, 5) == 0 ? c.start : Place(text);
        if (c.start > c.end)
            std::swap(c.start, c.end);
        if (Number(0, 5) > 0)
            c.angles =
                TAngleDialog{TAngleUnit(Number(0, 3)), TAngleUnit(Number(0, 3)), Number(0, 2) == 0, Number(0, 3)};
    }

    void FillGoToLine(TCommand& c, std::size_t lines)
    {
        if (Number(0, 3) == 0) {
            const QString refused[] = {QStringLiteral("0"), QStringLiteral("абв"), QString::number(lines + 1)};
            c.refusedLine = refused[Number(0, 2)];
        }
        if (Number(0, 7) > 0)
            c.line = Number(1, static_cast<int>(lines));
    }

    std::mt19937 random_;
};

// ---- The runner -------------------------------------------------------------------------------

constexpr std::size_t StepsPerSeed = 60;

// Seeds that between them draw every kind of command, open the note in each encoding, read a
// file again after another program's change, and give each answer to each question; they pass.
constexpr unsigned FixedSeeds[] = {2, 5, 8, 20, 45, 59, 84, 86, 273};

// A failure is shrunk in at most so many runs and so long, so that one that is hard to shrink
// still reports soon.
constexpr int MaxShrinkRuns = 300;
constexpr std::chrono::seconds MaxShrinkTime{90};

// The environment's value of a variable, if it is set.
std::optional<std::string> Environment(const char* name)
{
    const char* value = std::getenv(name);
    return value && *value ? std::optional<std::string>(value) : std::nullopt;
}

// What the window shows that the model did not predict: what it is about, which a shrunk run
// must fail on as well, and the values.
struct TDifference {
    std::string subject;
    std::string detail;
};

// The step of the commands run where the window first showed differences, and what was
// predicted for the commands up to it.
struct TFailure {
    std::size_t step = 0;
    std::vector<TDifference> differences;
    std::vector<TScript> scripts;
};

// The commands of a seed, drawn up front on a model of their own.
std::vector<TCommand> Drawn(unsigned seed)
{
    TWindowModel m{.folder = QStringLiteral("/drawn")};
    TCommandGenerator generator(seed);
    std::vector<TCommand> commands;
    for (std::size_t i = 0; i < StepsPerSeed; ++i) {
        commands.push_back(generator.Next(m));
        Apply(m, commands.back());
    }
    return commands;
}

std::vector<TCommand> Picked(const std::vector<TCommand>& commands, const std::vector<std::size_t>& steps)
{
    std::vector<TCommand> picked;
    for (const std::size_t step : steps)
        picked.push_back(commands[step]);
    return picked;
}

bool AllFit(const std::vector<TCommand>& commands)
{
    TWindowModel m{.folder = QStringLiteral("/drawn")};
    for (const TCommand& command : commands) {
        if (!Fits(m, command))
            return false;
        Apply(m, command);
    }
    return true;
}

// "3,17,41" as the steps 3, 17 and 41; none when the text is not such a list.
std::optional<std::vector<std::size_t>> StepList(const std::string& text)
{
    std::vector<std::size_t> steps;
    std::istringstream in(text);
    for (std::string number; std::getline(in, number, ',');) {
        if (number.empty() || number.find_first_not_of("0123456789") != std::string::npos ||
            std::stoul(number) >= StepsPerSeed)
            return std::nullopt;
        steps.push_back(std::stoul(number));
    }
    return steps;
}

class RandomCommandTest : public RandomCommandWindow {
protected:
    // The seed's commands, or only the steps named, run on the window and the model side by side
    // until they first disagree; a failure is shrunk before it is reported.
    void RunSeed(unsigned seed, std::optional<std::vector<std::size_t>> steps = std::nullopt)
    {
        const std::vector<TCommand> commands = Drawn(seed);
        if (!steps) {
            steps.emplace(commands.size());
            std::iota(steps->begin(), steps->end(), std::size_t{0});
        }
        ASSERT_TRUE(AllFit(Picked(commands, *steps))) << "the steps of seed " << seed << " do not fit together";
        const std::optional<TFailure> failure = RunCommands(Picked(commands, *steps));
        if (!failure)
            return;
        const std::size_t run = steps->size();
        steps->resize(failure->step + 1);
        const auto [shrunk, shrunkFailure, runs] = Shrink(commands, *steps, *failure);
        FAIL() << Report(seed, commands, *failure, run, shrunk, shrunkFailure, runs);
    }

    // Runs the commands on a fresh window and in a fresh folder beside the model. The failures
    // that the scripted windows report are taken in as differences, so that a run tried while
    // shrinking fails nothing by itself.
    std::optional<TFailure> RunCommands(const std::vector<TCommand>& commands)
    {
        FreshWindow();
        QTemporaryDir folder;
        const bool made = folder.isValid() && QDir(folder.path()).mkdir(UnreadableNames[0]);
        EXPECT_TRUE(made) << "no folder for the run";
        if (!made)
            return std::nullopt;
        QGuiApplication::clipboard()->setText(QString::fromStdString(FirstClipboard));

        TWindowModel model{.folder = folder.path()};
        TFailure run;
        testing::TestPartResultArray reported;
        const testing::ScopedFakeTestPartResultReporter intercepted(
            testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &reported);
        for (const TCommand& command : commands) {
            run.scripts.push_back(Apply(model, command));
            const std::size_t boxesBefore = platform->boxes.size();
            const std::size_t choicesBefore = platform->choices.size();
            Queue(model, run.scripts.back());
            Execute(model, command);
            run.differences = Differences(model, run.scripts.back(), boxesBefore, choicesBefore);
            for (int i = 0; i < reported.size(); ++i) {
                const std::string message = reported.GetTestPartResult(i).message();
                run.differences.push_back({"a window the model did not expect:",
                                           message.substr(message.starts_with("Failed\n") ? 7 : 0)});
            }
            if (!run.differences.empty()) {
                run.step = run.scripts.size() - 1;
                return run;
            }
        }
        return std::nullopt;
    }

    struct TShrunk {
        std::vector<std::size_t> steps;
        TFailure failure;
        int runs = 0;
    };

    // Delta debugging: drops runs of the steps, from half of them down to one at a time, while
    // the rest, run afresh, still fails first on what the failure did, and then ends at the step
    // that fails; a try whose commands do not fit the model is skipped unrun.
    TShrunk Shrink(const std::vector<TCommand>& commands, const std::vector<std::size_t>& steps, const TFailure& failure)
    {
        const std::string& subject = failure.differences.front().subject;
        const auto end = std::chrono::steady_clock::now() + MaxShrinkTime;
        TShrunk shrunk{steps, failure};
        for (std::size_t chunk = std::max<std::size_t>(steps.size() / 2, 1);; chunk = std::max<std::size_t>(chunk / 2, 1)) {
            bool dropped = false;
            for (std::size_t start = 0; start < shrunk.steps.size();) {
                if (shrunk.runs >= MaxShrinkRuns || std::chrono::steady_clock::now() >= end)
                    return shrunk;
                std::vector<std::size_t> tried = shrunk.steps;
                tried.erase(tried.begin() + static_cast<std::ptrdiff_t>(start),
                            tried.begin() + static_cast<std::ptrdiff_t>(std::min(start + chunk, tried.size())));
                std::optional<TFailure> again;
                if (!tried.empty() && AllFit(Picked(commands, tried))) {
                    ++shrunk.runs;
                    again = RunCommands(Picked(commands, tried));
                }
                if (again && again->differences.front().subject == subject) {
                    tried.resize(again->step + 1);
                    shrunk.steps = std::move(tried);
                    shrunk.failure = std::move(*again);
                    dropped = true;
                } else {
                    start += chunk;
                }
            }
            if (chunk == 1 && !dropped)
                return shrunk;
        }
    }

    void Queue(const TWindowModel& m, const TScript& script)
    {
        platform->boxAnswers.assign(script.boxes.begin(), script.boxes.end());
        platform->choiceAnswers.assign(script.choices.begin(), script.choices.end());
        for (const auto& name : script.fileDialogs)
            platform->dialogAnswers.push_back(name ? std::optional(m.PathOf(*name)) : std::nullopt);
        platform->lineAnswers.assign(script.lineDialogs.begin(), script.lineDialogs.end());
        platform->angleAnswers.assign(script.angleDialogs.begin(), script.angleDialogs.end());
        platform->progressAnswers.assign(script.progresses, std::nullopt);
    }

    void Execute(const TWindowModel& m, const TCommand& c)
    {
        switch (c.kind) {
        case TKind::Type:
            SelectRange(*window, c.start, c.start);
            TypeText(KeyTarget(*window), QString::fromStdString(c.text));
            break;
        case TKind::Delete: Press(c.start, Qt::Key_Delete); break;
        case TKind::Backspace: Press(c.start, Qt::Key_Backspace); break;
        case TKind::Cut: RunOn(c, "EditCut"); break;
        case TKind::Copy: RunOn(c, "EditCopy"); break;
        case TKind::Paste: RunOn(c, "EditPaste"); break;
        case TKind::DeleteSelection: RunOn(c, "EditDel"); break;
        case TKind::Undo: Run("EditUndo"); break;
        case TKind::ReplaceAll: {
            TReplaceDialog* dialog = window->MainReplaceDialog;
            dialog->SetFindText(QString::fromStdString(c.text));
            dialog->SetReplaceText(QString::fromStdString(c.with));
            dialog->SetWholeWord(c.wholeWord);
            dialog->SetMatchCase(c.matchCase);
            emit dialog->ReplaceAll();
            break;
        }
        case TKind::WordWrap: Run("EditPerenos"); break;
        case TKind::GoToLine: Run("FindGoToLine"); break;
        case TKind::DateLine:
            platform->time = c.time;
            platform->date = ClockDate;
            Run("EditData");
            break;
        case TKind::New: Run("FileCreate"); break;
        case TKind::Save: Run("FileSave"); break;
        case TKind::SaveAs: Run("FileSaveAs"); break;
        case TKind::OpenWrittenElsewhere:
            WriteBytes(m.PathOf(c.openName), c.written);
            Run("FileOpen");
            break;
        case TKind::OpenSaved:
        case TKind::OpenUnreadable: Run("FileOpen"); break;
        case TKind::OtherProgramWrites: {
            LeaveWindow();
            const QString path = DocumentPath(*window);
            if (c.appends)
                AppendBytes(path, c.written);
            else
                ReplaceByRename(path, c.written);
            break;
        }
        case TKind::ComeBack:
            LeaveWindow();
            ActivateWindow(*window);
            break;
        case TKind::Reopen: Choose("EncodingReopen", QString::fromUtf8(EncodingCaption(c.reopenEncoding))); break;
        case TKind::SaveEncoding: Choose("EncodingSave", QString::fromUtf8(SaveEncodingCaption(c.saveEncoding))); break;
        case TKind::ConvertLineBreaks: Choose("EncodingLineBreaks", QString::fromUtf8(LineBreakCaption(c.lineBreak))); break;
        case TKind::ConvertAngles: RunOn(c, "ToolsAngles"); break;
        case TKind::Crash: CrashAndRecover(); break;
        }
    }

    void Choose(const char* submenu, const QString& caption)
    {
        if (QAction* item = EncodingItem(*window, submenu, caption))
            item->trigger();
    }

    void RunOn(const TCommand& c, const char* action)
    {
        SelectRange(*window, c.start, c.end);
        Run(action);
    }

    void Press(std::size_t place, int key)
    {
        SelectRange(*window, place, place);
        for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
            QKeyEvent event(type, key, Qt::NoModifier);
            QCoreApplication::sendEvent(KeyTarget(*window), &event);
        }
    }

    // What the window shows that the model did not predict; empty when all agree.
    std::vector<TDifference> Differences(const TWindowModel& m, const TScript& script, std::size_t boxesBefore,
                                         std::size_t choicesBefore) const
    {
        std::vector<TDifference> found;
        const auto expect = [&found](bool same, const std::string& what, const std::string& is, const std::string& expected) {
            if (!same)
                found.push_back({what, "is " + is + ", expected " + expected});
        };
        const auto flag = [](bool on) { return std::string(on ? "true" : "false"); };
        const std::string text = DocumentText(*window);
        expect(text == m.document.Text(), "the text", Quoted(text), Quoted(m.document.Text()));
        expect(DocumentPath(*window) == m.path, "the path", Quoted(DocumentPath(*window)), Quoted(m.path));
        expect(DocumentModified(*window) == m.document.Modified(), "the modified flag",
               flag(DocumentModified(*window)), flag(m.document.Modified()));
        const TFileEncoding encoding = DocumentEncoding(*window);
        const auto encodingName = [](const TFileEncoding& e) {
            return std::string(EncodingCaption(e.encoding)) + (e.byteOrderMark ? " with its mark" : "");
        };
        expect(encoding == m.encoding, "the encoding", encodingName(encoding), encodingName(m.encoding));
        expect(DocumentLineBreak(*window) == m.document.LineBreak(), "the style of line breaks",
               LineBreakCaption(DocumentLineBreak(*window)), LineBreakCaption(m.document.LineBreak()));
        expect(window->windowTitle() == m.Caption(), "the caption", Quoted(window->windowTitle()), Quoted(m.Caption()));
        if (m.caret) {
            const std::size_t line = LineAt(m.document.Text(), *m.caret);
            expect(CaretLine(*window) == line, "the caret's line", std::to_string(CaretLine(*window)), std::to_string(line));
        }
        expect(WordWrapOn(*window) == m.wordWrap && Action("EditPerenos")->isChecked() == m.wordWrap, "word wrap",
               flag(WordWrapOn(*window)), flag(m.wordWrap));
        expect(platform->boxes.size() - boxesBefore == script.boxes.size(), "the count of message boxes",
               std::to_string(platform->boxes.size() - boxesBefore), std::to_string(script.boxes.size()));
        expect(platform->choices.size() - choicesBefore == script.choices.size(), "the count of questions",
               std::to_string(platform->choices.size() - choicesBefore), std::to_string(script.choices.size()));
        const std::size_t unused = platform->boxAnswers.size() + platform->choiceAnswers.size() +
                                   platform->dialogAnswers.size() + platform->lineAnswers.size() +
                                   platform->progressAnswers.size() + platform->angleAnswers.size();
        expect(unused == 0, "the count of scripted answers no window took", std::to_string(unused), "0");
        if (script.status) {
            const QString status = window->statusBar()->currentMessage();
            expect(status == *script.status, "the status bar", Quoted(status), Quoted(*script.status));
        }
        // Every file, so that nothing another program wrote is written over unasked.
        for (const auto& [path, file] : m.files) {
            const std::string bytes = ReadBytes(path);
            expect(bytes == file.bytes, "the file " + Quoted(QDir(m.folder).relativeFilePath(path)), Quoted(bytes),
                   Quoted(file.bytes));
        }
        return found;
    }

    // The seed and what went wrong first, then the shrunk commands that still go wrong so, and how
    // to run them again.
    static std::string Report(unsigned seed, const std::vector<TCommand>& commands, const TFailure& first,
                              std::size_t firstSteps, const std::vector<std::size_t>& steps, const TFailure& failure,
                              int runs)
    {
        std::ostringstream out;
        const auto differences = [&out](const TFailure& f) {
            for (const TDifference& difference : f.differences)
                out << "  " << difference.subject << " " << difference.detail << "\n";
        };
        out << "Random commands, seed " << seed << ": step " << first.step << " of " << firstSteps
            << " run went wrong:\n";
        differences(first);
        out << "Shrunk in " << runs << " runs to " << steps.size() << " of those commands, whose last goes wrong:\n";
        differences(failure);
        out << "The commands, each with its step in the seed (places are bytes of the UTF-8 text, as the editor "
               "counts):\n";
        for (std::size_t i = 0; i < steps.size(); ++i)
            out << steps[i] << ": " << Describe(commands[steps[i]], failure.scripts[i]) << "\n";
        std::string list;
        for (const std::size_t step : steps)
            list += (list.empty() ? "" : ",") + std::to_string(step);
        out << "MARVOLT_RANDOM_COMMANDS_SEED=" << seed << " MARVOLT_RANDOM_COMMANDS_STEPS=" << list
            << " runs these again; the seed alone runs all of its commands and shrinks them again.\n";
        return out.str();
    }
};

// The fixed seeds, then seeds from a fresh random start while the time lasts: about 20 seconds in
// all, or as long as MARVOLT_RANDOM_COMMANDS_SECONDS says, and at least one fresh seed.
// MARVOLT_RANDOM_COMMANDS_SEED runs that seed alone, and MARVOLT_RANDOM_COMMANDS_STEPS with it
// only the steps listed, as a report gives them.
TEST_F(RandomCommandTest, CommandsLeaveWhatAPlainModelPredicts)
{
    if (const std::optional<std::string> seed = Environment("MARVOLT_RANDOM_COMMANDS_SEED")) {
        std::optional<std::vector<std::size_t>> steps;
        if (const std::optional<std::string> list = Environment("MARVOLT_RANDOM_COMMANDS_STEPS")) {
            steps = StepList(*list);
            ASSERT_TRUE(steps) << "MARVOLT_RANDOM_COMMANDS_STEPS is not a list of steps below " << StepsPerSeed;
        }
        std::cout << "Random commands: seed " << *seed << std::endl;
        RunSeed(static_cast<unsigned>(std::stoul(*seed)), steps);
        return;
    }
    const double seconds = std::stod(Environment("MARVOLT_RANDOM_COMMANDS_SECONDS").value_or("20"));
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    const unsigned fresh = std::random_device()();
    std::cout << "Random commands: seeds";
    for (const unsigned seed : FixedSeeds)
        std::cout << " " << seed;
    std::cout << ", then from " << fresh << " on (MARVOLT_RANDOM_COMMANDS_SEED=<seed> runs one again)" << std::endl;
    for (const unsigned seed : FixedSeeds) {
        RunSeed(seed);
        if (HasFailure())
            return;
    }
    for (unsigned seed = fresh;; ++seed) {
        RunSeed(seed);
        if (HasFailure() || std::chrono::steady_clock::now() >= end) {
            std::cout << "Random commands: fresh seeds " << fresh << " to " << seed << std::endl;
            break;
        }
    }
}

}  // namespace
