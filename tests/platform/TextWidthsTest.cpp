#include "core/TextEncoding.h"

#include <Qsci/qscitextwidths.h>

#include <QFont>
#include <QImage>
#include <QPrinter>
#include <QTextLayout>
#include <QWidget>

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

// The editor's positions come from a table of character widths; they must be
// the very positions that Qt's own layout gives the same text.
class TextWidthsTest : public ::testing::Test {
protected:
    // Where QTextLayout puts the end of each character, for each of its UTF-8 bytes.
    static std::vector<float> LayoutPositions(const QFont& font, QPaintDevice* device, const std::string& text)
    {
        const QString string = QString::fromStdString(text);
        QTextLayout layout(string, font, device);
        layout.beginLayout();
        const QTextLine line = layout.createLine();
        layout.endLayout();
        std::vector<float> positions;
        for (int character = 0; character < string.size(); ++character) {
            const auto bytes = QString(string[character]).toUtf8().size();
            positions.insert(positions.end(), bytes, static_cast<float>(line.cursorToX(character + 1)));
        }
        return positions;
    }

    static std::vector<float> TablePositions(const QFont& font, QPaintDevice* device, const std::string& text)
    {
        std::vector<float> positions(text.size());
        if (!QsciTextWidths::measure(font, device, text.data(), static_cast<int>(text.size()), positions.data()))
            positions.clear();
        return positions;
    }

    // The characters that Scintilla hands over for measuring: every byte of the
    // code page but the controls, which it shows by their names, and the soft
    // hyphen, which Qt lays out by its neighbours and the table leaves to Qt.
    static std::string RandomText(std::mt19937& random)
    {
        std::string bytes;
        const int length = 1 + static_cast<int>(random() % 200);
        while (static_cast<int>(bytes.size()) < length) {
            const auto byte = static_cast<unsigned char>(random());
            if (byte >= 0x20 && byte != 0x7F && byte != 0x98 && byte != 0xAD)
                bytes += static_cast<char>(byte);
        }
        return DecodeText(bytes);
    }

    QWidget screen;
};

struct FontCase {
    const char* family;
    double points;
    bool bold;
    bool italic;
};

TEST_F(TextWidthsTest, GivesQtLayoutsPositionsOnRandomText)
{
    const FontCase fonts[] = {
        {"Times New Roman", 12, false, false},  // the editor's own, Liberation Serif here
        {"Liberation Serif", 9, true, false},
        {"Liberation Serif", 16.5, false, true},
        {"Liberation Sans", 10, false, false},
        {"Liberation Sans", 27, true, true},
        {"Liberation Mono", 11, false, false},
        {"Liberation Mono", 8, true, true},
    };
    // A second resolution, as another screen would have: a table of its own.
    QImage sharpScreen(1, 1, QImage::Format_RGB32);
    sharpScreen.setDotsPerMeterX(5669);
    sharpScreen.setDotsPerMeterY(5669);
    std::mt19937 random(20261216);
    for (const FontCase& fontCase : fonts) {
        QFont font(QString::fromLatin1(fontCase.family));
        font.setPointSizeF(fontCase.points);
        font.setBold(fontCase.bold);
        font.setItalic(fontCase.italic);
        font = QsciTextWidths::plainTextFont(font);
        for (QPaintDevice* device : {static_cast<QPaintDevice*>(&screen), static_cast<QPaintDevice*>(&sharpScreen)}) {
            for (int run = 0; run < 40; ++run) {
                const std::string text = RandomText(random);
                ASSERT_EQ(TablePositions(font, device, text), LayoutPositions(font, device, text))
                    << fontCase.family << ' ' << fontCase.points << " pt, bold " << fontCase.bold << ", italic "
                    << fontCase.italic << ", " << device->logicalDpiY() << " dpi: " << text;
            }
        }
    }
}

// Where the sum of the widths could differ from Qt's layout, the table refuses
// and the old path measures.
TEST_F(TextWidthsTest, LeavesToQtWhatTheTableCannotHold)
{
    const QFont plain = QsciTextWidths::plainTextFont(QFont(QStringLiteral("Liberation Serif"), 12));
    QFont kerned = plain;
    kerned.setKerning(true);
    QFont shaped = plain;
    shaped.setStyleStrategy(QFont::PreferDefault);
    QFont spaced = plain;
    spaced.setLetterSpacing(QFont::AbsoluteSpacing, 1);
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    const struct {
        const char* what;
        QFont font;
        QPaintDevice* device;
        std::string text;
    } cases[] = {
        {"kerning", kerned, &screen, "AVATAR Тюмень"},
        {"shaping", shaped, &screen, "ffi"},
        {"letter spacing", spaced, &screen, "abc"},
        {"a printer", plain, &printer, "abc"},
        {"a tab", plain, &screen, "a\tb"},
        {"a control character", plain, &screen, "a\x01z"},
        {"U+0098", plain, &screen, "a\u0098z"},
        {"a soft hyphen", plain, &screen, "пере\u00ADнос"},
        {"a character outside the code page", plain, &screen, "a\u4E2Dz"},
        {"a cut UTF-8 character", plain, &screen, std::string("a\xD0", 2)},
    };
    for (const auto& refused : cases)
        EXPECT_TRUE(TablePositions(refused.font, refused.device, refused.text).empty()) << refused.what;
    EXPECT_FALSE(TablePositions(plain, &screen, "AVATAR Тюмень").empty());
}

}  // namespace
