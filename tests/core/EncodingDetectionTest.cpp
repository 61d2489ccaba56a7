/*
 * Feeds byte strings to the encoding detector and compares the encoding and byte-order mark it
 * settles on with the expected ones. Most texts are UTF-8 literals that EncodeText turns into the
 * code page under test, so the tests lean on that conversion as well as on the detector. The rule
 * throughout is that Windows-1251 is the answer unless the bytes give good grounds for another
 * encoding. A detector takes its input through one or more calls of Feed; after them Result gives
 * its own verdict, and As describes the same bytes in an encoding the caller has chosen.
 */
#include "core/TextEncoding.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace std::string_literals;

// Hands over the input in a single piece with a new detector for each call, so no case can
// influence the next. The test of piece sizes uses this answer as its reference.
TFileEncoding Detect(std::string_view bytes)
{
    TEncodingDetector detector;
    detector.Feed(bytes);
    return detector.Result();
}

// Puts the encoding in words, so that a failed comparison prints a readable name. Both fields go
// into the string: a right encoding with a wrong mark still fails.
std::string Shown(const TFileEncoding& encoding)
{
    return std::string(EncodingName(encoding.encoding)) + (encoding.byteOrderMark ? " with its mark" : "");
}

// Field notes of a few lines, as a surveyor writes them.
const std::string kFieldNotes = "Репер заложен у дороги на отметке 123,45 м, в 20 м от опоры ЛЭП.\r\n"
                                "Съёмка выполнена теодолитным ходом от пункта триангуляции Сосновка.\r\n"
                                "Грунт суглинистый, видимость хорошая, погода ясная, ветер слабый.\r\n";
// The same notes in capitals, because the case of letters is a clue that can mislead: KOI8-R has
// small letters at 0xC0–0xDF and capitals at 0xE0–0xFF, and Windows-1251 has them the other way
// round. Capitals in one therefore read as small letters in the other.
const std::string kFieldNotesInCapitals = "РЕПЕР ЗАЛОЖЕН У ДОРОГИ НА ОТМЕТКЕ 123,45 М, В 20 М ОТ ОПОРЫ ЛЭП.\r\n"
                                          "СЪЁМКА ВЫПОЛНЕНА ТЕОДОЛИТНЫМ ХОДОМ ОТ ПУНКТА ТРИАНГУЛЯЦИИ СОСНОВКА.\r\n"
                                          "ГРУНТ СУГЛИНИСТЫЙ, ВИДИМОСТЬ ХОРОШАЯ, ПОГОДА ЯСНАЯ, ВЕТЕР СЛАБЫЙ.\r\n";

// A Windows-1251 file guessed wrong is garbled, so no shape of one may look like anything else.
TEST(EncodingDetection, Windows1251TextsOfEveryShapeStayWindows1251)
{
    // The texts are kept in UTF-8 and encoded in the loop, so a new case may use just the
    // characters that Windows-1251 has.
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"coordinate list with Cyrillic point names",
         "Пункт\tX\tY\tH\r\n"
         "Рп1\t6012345.678\t2345678.901\t123.45\r\n"
         "ГГС Сосновка\t6012400.120\t2345700.550\t130.02\r\n"
         "пп15\t6012410.000\t2345710.000\t129.80\r\n"
         "ОМЗ 7\t6012420.500\t2345720.250\t128.11\r\n"
         "Угол здания\t6012433.010\t2345731.870\t127.95\r\n"},
        {"abbreviated point names in capitals",
         "БП-1 6012345.678 2345678.901\nОП-2 6012346.100 2345679.300\nТП-3 6012347.200 2345680.400\n"
         "ПП-4 6012348.300 2345681.500\nРП-5 6012349.400 2345682.600\nОПВ-6 6012350.500 2345683.700\n"
         "ГРП-7 6012351.600 2345684.800\nСТП-8 6012352.700 2345685.900\nОМС-9 6012353.800 2345686.000\n"},
        {"all-caps headers", "КАТАЛОГ КООРДИНАТ ПУНКТОВ ГЕОДЕЗИЧЕСКОЙ СЕТИ\r\nСИСТЕМА КООРДИНАТ МСК-50\r\n"
                             "СИСТЕМА ВЫСОТ БАЛТИЙСКАЯ\r\n№\tX\tY\r\n1\t6012345.678\t2345678.901\r\n"},
        {"all-caps field notes", kFieldNotesInCapitals},
        {"field notes", kFieldNotes},
        {"a single two-letter name", "Ли"},
        {"a single short word", "Пункт"},
        {"a mix of Latin and Cyrillic", "Station ST-12 (станция), GPS Trimble R8, ок. 12:30, PDOP 1.8\r\n"},
        {"punctuation only", "- — № ° « »\r\n"},
        {"ASCII alone", "X=6012345.678 Y=2345678.901\r\n"},
        {"empty", ""},
        {"Ukrainian", "Київ, Львів, Харків — міста України; їжак і єнот.\r\n"
                      "Знімання виконано від пункту тріангуляції, ґрунт суглинистий.\r\n"},
        {"every letter and sign of the code page",
         "АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ абвгдеёжзийклмнопрстуфхцчшщъыьэюя «»–—…€™№°±"},
        // Bytes that are valid UTF-8 as well: a capital before Ё or a sign.
        {"capitals before Ё, valid UTF-8", "ЖЁ\r\n"},
        {"capitals before signs, valid UTF-8", "ИЁ Ц№ Ш° ЧЁ\r\n12 ЗЁ\r\n"},
        {"all-caps table with №, «» and —",
         "№ П/П\tНАИМЕНОВАНИЕ ПУНКТА\tКЛАСС\tX\tY\r\n"
         "1\tГГС «СОСНОВКА» — ЦЕНТР\tII\t6012345.678\t2345678.901\r\n"
         "2\tОМЗ «БЕРЁЗОВКА»\tIV\t6012400.120\t2345700.550\r\n"
         "3\tРЕПЕР № 15 — СТЕННОЙ\t—\t6012410.000\t2345710.000\r\n"},
        {"all-caps heading with «» and —", "ВЕДОМОСТЬ «ХОД № 3» — УРАВНИВАНИЕ\r\n"},
        // Three of one capital and another read as a line of box drawing between a tee and
        // another in CP866.
        {"a map of the USSR", "Карта СССР"},
        {"the USSR in capitals", "ГЕОДЕЗИЧЕСКАЯ СЕТЬ СССР, КЛАСС II\r\n"},
        {"the USSR alone", "СССР"},
        {"masked numbers in capitals", "Паспорт серии ХХХХ № ХХХХХХ, выдан ХХ.ХХ.ХХХХ\r\n"},
        {"Ukrainian in capitals", "ЗНІМАННЯ ВИКОНАНО ВІД ПУНКТУ ТРІАНГУЛЯЦІЇ «ЛЬВІВ» — ҐРУНТ СУГЛИНИСТИЙ\r\n"},
        {"Belarusian", "Пункт трыянгуляцыі каля ўзгорка, вышыня 213 м; здымка выканана ўвосень.\r\n"
                       "Рэпер закладзены ля дарогі на Мінск.\r\n"},
        {"Belarusian in capitals", "ПУНКТ ТРЫЯНГУЛЯЦЫІ КАЛЯ ЎЗГОРКА, ЗДЫМКА ЎВОСЕНЬ\r\n"},
        {"one word in capitals", "КООРДИНАТЫ"},
        {"one word", "Ведомость"},
        {"one word in small letters", "ёлка"},
        {"one long word", "Триангуляционный"},
        // From 10 letters to 40: the short texts that KOI8-R and CP866 notes also are.
        {"a title, 18 letters", "Ведомость координат\r\n"},
        {"a title in capitals, 18 letters", "ВЕДОМОСТЬ КООРДИНАТ\r\n"},
        {"three-line note, 24 letters",
         "Ведомость координат\r\nПункт Т1: X=6012345.678 Y=2345678.901\r\nПункт Т2: X=6012400.120 Y=2345700.550\r\n"},
        {"three-line note in capitals, 24 letters",
         "ВЕДОМОСТЬ КООРДИНАТ\r\nПУНКТ Т1: X=6012345.678 Y=2345678.901\r\nПУНКТ Т2: X=6012400.120 Y=2345700.550\r\n"},
        {"names, 32 letters", "Сосновка Берёзовка Ольховка Дубрава\r\n"},
        {"capitalised words, 36 letters", "Репер Сосновка Стенной Грунтовый Нивелирный\r\n"},
        {"signs between short words, 12 letters", "Угол «А» — 12°30', «Б» — 45°; №№ 1–3\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Without a second argument EncodeText writes Windows-1251 with no mark. Some results are
        // valid UTF-8 too: "ЖЁ" becomes 0xC6 0xA8, a well-formed two-byte sequence for U+01A8, so
        // validity alone must not make the detector answer UTF-8.
        const std::string bytes = EncodeText(c.text);
        // Proves that the case survived the encoding. If a character were missing from the code
        // page, the detector would be judging bytes other than those of the named text, so the
        // test stops here instead.
        ASSERT_EQ(DecodeText(bytes), c.text);
        // This also holds for the ASCII and the empty case, where no byte speaks for any code
        // page.
        EXPECT_EQ(Shown(Detect(bytes)), Shown({TEncoding::Windows1251, false}));
    }
}

TEST(EncodingDetection, OtherEncodingsReadRight)
{
    // Must stay the same text as the UTF-8 string below, since the last check of this test
    // compares their sizes. It has 25 code units, the emoji being a surrogate pair that counts
    // two, so the UTF-16 bytes without a mark must number 50.
    const std::u16string units = u"Пункт 7 — координаты 😀\r\n";
    const std::string utf8 = "Пункт 7 — координаты 😀\r\n";
    // The mark has to be enough by itself, hence the cases with nothing but ASCII or nothing at
    // all after it. Without a mark even one letter is enough for UTF-8: "Ж" is 0xD0 0x96, while
    // the equally valid 0xC6 0xA8 of the test above must stay Windows-1251.
    const struct {
        const char* name;
        std::string bytes;
        TFileEncoding encoding;
    } cases[] = {
        {"UTF-8", utf8, {TEncoding::Utf8, false}},
        {"UTF-8 with its mark", "\xEF\xBB\xBF" + utf8, {TEncoding::Utf8, true}},
        {"UTF-8 with its mark, ASCII alone", "\xEF\xBB\xBFX=1", {TEncoding::Utf8, true}},
        {"UTF-8 mark alone", "\xEF\xBB\xBF", {TEncoding::Utf8, true}},
        {"UTF-8 one letter", "Ж", {TEncoding::Utf8, false}},
        {"UTF-8 signs alone", "12°30′ ±0,5 м²", {TEncoding::Utf8, false}},
        {"UTF-8 Greek letters", "α=12°, Δh", {TEncoding::Utf8, false}},
        {"UTF-16 LE with its mark", EncodeText(utf8, {TEncoding::Utf16LE, true}), {TEncoding::Utf16LE, true}},
        {"UTF-16 BE with its mark", EncodeText(utf8, {TEncoding::Utf16BE, true}), {TEncoding::Utf16BE, true}},
        {"UTF-16 LE mark alone", "\xFF\xFE", {TEncoding::Utf16LE, true}},
        {"KOI8-R field notes", EncodeText(kFieldNotes, {TEncoding::Koi8R, false}), {TEncoding::Koi8R, false}},
        {"KOI8-R field notes in capitals", EncodeText(kFieldNotesInCapitals, {TEncoding::Koi8R, false}),
         {TEncoding::Koi8R, false}},
        {"CP866 field notes", EncodeText(kFieldNotes, {TEncoding::Cp866, false}), {TEncoding::Cp866, false}},
        {"CP866 field notes in capitals", EncodeText(kFieldNotesInCapitals, {TEncoding::Cp866, false}),
         {TEncoding::Cp866, false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Shown(Detect(c.bytes)), Shown(c.encoding));
    }
    // The surrogate pair is what the UTF-16 files hold.
    EXPECT_EQ(EncodeText(utf8, {TEncoding::Utf16BE, false}).size(), 2 * units.size());
}

// A DOS catalogue's frame of box drawing is the strongest sign of CP866, drawn with double lines
// or single ones; a short note gives itself away by the case of its letters in KOI8-R and by
// their share in CP866.
TEST(EncodingDetection, DosFramesAndShortNotesReadInTheirCodePage)
{
    // The double horizontal line is byte 0xCD in CP866, which Windows-1251 reads as the letter Н.
    // A border is thus a long run of one capital in the wrong code page, and the detector must not
    // take it for words.
    const std::string catalogue = "╔══════════╤══════════════╤══════════════╗\r\n"
                                  "║  КАТАЛОГ КООРДИНАТ ПУНКТОВ                ║\r\n"
                                  "╟──────────┼──────────────┼──────────────╢\r\n"
                                  "║ Пункт    │ X            │ Y            ║\r\n"
                                  "╠══════════╪══════════════╪══════════════╣\r\n"
                                  "║ Сосновка │ 6012345.678  │ 2345678.901  ║\r\n"
                                  "║ Берёзовка│ 6012400.120  │ 2345700.550  ║\r\n"
                                  "║ Дубрава  │ 6012410.000  │ 2345710.000  ║\r\n"
                                  "║ Ольховка │ 6012420.500  │ 2345720.250  ║\r\n"
                                  "║ Липовая  │ 6012433.010  │ 2345731.870  ║\r\n"
                                  "║ Каменка  │ 6012440.300  │ 2345740.100  ║\r\n"
                                  "║ Луговая  │ 6012450.700  │ 2345750.900  ║\r\n"
                                  "║ Заречье  │ 6012460.200  │ 2345760.400  ║\r\n"
                                  "╚══════════╧══════════════╧══════════════╝\r\n";
    // Single lines have other bytes than double ones: the horizontal is 0xC4, which is Д in
    // Windows-1251. A rule that knew just the double frame would miss this table.
    const std::string table = "┌──────┬─────────────┬─────────────┐\r\n"
                              "│Пункт │      X      │      Y      │\r\n"
                              "├──────┼─────────────┼─────────────┤\r\n"
                              "│Репер │ 6012345.678 │ 2345678.901 │\r\n"
                              "│Опора │ 6012400.120 │ 2345700.550 │\r\n"
                              "└──────┴─────────────┴─────────────┘\r\n";
    // Has seven letters in all, too few to judge by, so the frame must decide.
    const std::string frameOnly = "╔════════════════╗\r\n║ Ход 7, лист 2  ║\r\n╚════════════════╝\r\n";
    // The same three lines are among the Windows-1251 cases above and must be recognised there as
    // well. The answer therefore has to come from the bytes and not from the length or layout of
    // the note.
    const std::string note = "Ведомость координат\r\n"
                             "Пункт Т1: X=6012345.678 Y=2345678.901\r\n"
                             "Пункт Т2: X=6012400.120 Y=2345700.550\r\n";
    // Its first line alone is one of the texts that the next test calls too little to tell. The
    // second line is what must tip the balance, so shortening this note may change the expected
    // answer.
    const std::string fieldNote = "Репер заложен у дороги\r\nГрунт суглинистый, отметка 123,45\r\n";
    const struct {
        const char* name;
        std::string text;
        TEncoding encoding;
    } cases[] = {
        {"catalogue framed with double lines", catalogue, TEncoding::Cp866},
        {"table drawn with single lines", table, TEncoding::Cp866},
        {"a frame around a few letters", frameOnly, TEncoding::Cp866},
        {"three-line note", note, TEncoding::Cp866},
        {"three-line note", note, TEncoding::Koi8R},
        {"two-line field note", fieldNote, TEncoding::Cp866},
        {"two-line field note", fieldNote, TEncoding::Koi8R},
    };
    for (const auto& c : cases) {
        // The encoding goes into the trace because the notes appear twice under the same name,
        // once for each code page.
        SCOPED_TRACE(std::string(EncodingName(c.encoding)) + ": " + c.name);
        const std::string bytes = EncodeText(c.text, {c.encoding, false});
        // The box drawing and the letters must come back unchanged, or the detector would be
        // tested on a damaged text.
        ASSERT_EQ(DecodeText(bytes, {c.encoding, false}), c.text);
        EXPECT_EQ(Shown(Detect(bytes)), Shown({c.encoding, false}));
    }
}

// Unsure means Windows-1251: a line or two in another code page, or a few words repeated over
// many lines, are too little to tell.
TEST(EncodingDetection, TooLittleTextInAnotherCodePageStaysWindows1251)
{
    // The 200 lines hold 2400 letters but just two different words; the numbers alone change.
    // Sheer length must not make the detector sure when the evidence is the same two words again
    // and again.
    std::string repeated;
    for (int line = 1; line <= 200; ++line)
        repeated += "Репер заложен " + std::to_string(line) + "\r\n";
    const std::string texts[] = {"Репер заложен у дороги", "РЕПЕР ЗАЛОЖЕН У ДОРОГИ", "Ёлкино", repeated};
    // The expected answer is deliberately not the code page the bytes were written in. A detector
    // tuned to recognise these short texts would fail here, and would run a greater risk of
    // misreading short Windows-1251 files.
    for (const TEncoding encoding : {TEncoding::Koi8R, TEncoding::Cp866}) {
        for (const std::string& text : texts) {
            // Forty bytes identify the text; the whole of the repeated one would flood the
            // message.
            SCOPED_TRACE(std::string(EncodingName(encoding)) + ": " + text.substr(0, 40));
            EXPECT_EQ(Shown(Detect(EncodeText(text, {encoding, false}))), Shown({TEncoding::Windows1251, false}));
        }
    }
}

// A mark followed by bytes that are no text in its encoding names nothing: the file is read
// as if it had none.
TEST(EncodingDetection, AMarkBeforeBytesInvalidInItFallsBack)
{
    // Single-byte Russian text breaks the rules of UTF-8 almost at once, which is what refutes the
    // mark put before it.
    const std::string windows1251 = EncodeText(kFieldNotes);
    // Each case breaks its mark's encoding in a different way. After the UTF-16 LE mark "z\0y" is
    // one code unit and half of another; 0xD8 0x3D is a high surrogate followed by "z" instead of
    // a low one. In the KOI8-R case the doubled notes have an even number of bytes, and the "!"
    // makes it odd, so the text cannot be whole UTF-16. The s suffix keeps the zero bytes, at
    // which a plain literal would end when made into a string.
    const struct {
        const char* name;
        std::string bytes;
        TFileEncoding encoding;
    } cases[] = {
        {"UTF-8 mark before Windows-1251", "\xEF\xBB\xBF" + windows1251, {TEncoding::Windows1251, false}},
        {"UTF-8 mark before a truncated character", "\xEF\xBB\xBFok\xD0", {TEncoding::Windows1251, false}},
        {"UTF-16 LE mark, odd length", "\xFF\xFEz\0y"s, {TEncoding::Windows1251, false}},
        {"UTF-16 BE mark, lone high surrogate", "\xFE\xFF\xD8\x3D\0z"s, {TEncoding::Windows1251, false}},
        {"UTF-16 LE mark, lone low surrogate", "\xFF\xFE\x00\xDC"s, {TEncoding::Windows1251, false}},
        {"UTF-16 BE mark before KOI8-R",
         "\xFE\xFF" + EncodeText(kFieldNotes + kFieldNotes + "!", {TEncoding::Koi8R, false}),
         {TEncoding::Koi8R, false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Dropping the mark does not mean Windows-1251 at once: the KOI8-R case shows that the
        // other code pages are still weighed.
        EXPECT_EQ(Shown(Detect(c.bytes)), Shown(c.encoding));
    }
}

// The same answer whatever the pieces: a mark, a character or a code unit may be cut anywhere.
TEST(EncodingDetection, PiecesOfAnySizeGiveTheSameAnswer)
{
    // The last two texts end halfway, one with half a code unit after its mark and one with two of
    // the three bytes of the UTF-8 mark. Only the end of the input shows that the rest is not
    // coming, so Result has to settle them.
    const std::string texts[] = {
        "\xEF\xBB\xBF" "Пункт 7 — координаты",
        EncodeText("Пункт 😀 7", {TEncoding::Utf16LE, true}),
        EncodeText("Пункт 😀 7", {TEncoding::Utf16BE, true}),
        EncodeText(kFieldNotes, {TEncoding::Koi8R, false}),
        "\xFF\xFEz",
        "\xEF\xBB",
    };
    for (const std::string& bytes : texts) {
        // The reference is the detector's own answer, so this test shows that the cuts make no
        // difference, not that the answer is right; the other tests are there for that.
        const TFileEncoding whole = Detect(bytes);
        // Stops short of the full size, which is the reference itself. Size 1 cuts at every
        // possible place, including inside a mark and between two surrogates.
        for (std::size_t pieceSize = 1; pieceSize < bytes.size(); ++pieceSize) {
            SCOPED_TRACE(Shown(whole) + ", pieces of " + std::to_string(pieceSize));
            // A detector gathers what it is fed, so each piece size needs a new one.
            TEncodingDetector detector;
            // The last piece may be shorter, as substr stops at the end: three bytes in pieces of
            // two give two bytes and then one.
            for (std::size_t at = 0; at < bytes.size(); at += pieceSize)
                detector.Feed(std::string_view(bytes).substr(at, pieceSize));
            EXPECT_EQ(detector.Result(), whole);
        }
    }
}

// The file read in another encoding keeps that encoding's mark only when it begins with it.
TEST(EncodingDetection, AnotherEncodingHasItsMarkOnlyWhereTheFileBeginsWithIt)
{
    TEncodingDetector detector;
    // The bytes are the UTF-16 LE mark and one "z"; the s suffix keeps the closing zero byte,
    // which is the upper half of that code unit.
    detector.Feed("\xFF\xFEz\0"s);
    // As is asked straight after Feed, with no call of Result before it, and the one detector
    // answers for several encodings in turn.
    EXPECT_EQ(detector.As(TEncoding::Utf16LE), (TFileEncoding{TEncoding::Utf16LE, true}));
    // The big-endian mark is the same two bytes in the other order, so these do not count as one.
    EXPECT_EQ(detector.As(TEncoding::Utf16BE), (TFileEncoding{TEncoding::Utf16BE, false}));
    EXPECT_EQ(detector.As(TEncoding::Utf8), (TFileEncoding{TEncoding::Utf8, false}));
    // CP866 has no byte-order mark, so the flag must be false whatever the file begins with.
    EXPECT_EQ(detector.As(TEncoding::Cp866), (TFileEncoding{TEncoding::Cp866, false}));
}

} // namespace
