/*
 * Keeps the time and date formats from the last ReadRegionalSettings call, which has to come
 * before either Format function, and hands the decimal separator on to the number conversions.
 */
#include "platform/RegionalSettings.h"

#include "core/AngleConversions.h"

#include <QLocale>
#include <QRegularExpression>

namespace {

QString LongTimeFormat;
QString ShortDateFormat;

}  // namespace

void ReadRegionalSettings()
{
    const QLocale system = QLocale::system();
    const QString decimal = system.decimalPoint();
    const bool usable = decimal.size() == 1 && decimal.front().unicode() < 0x80;
    SetDecimalSeparator(usable ? static_cast<char>(decimal.front().unicode()) : '.');
    LongTimeFormat = TimeFormatWithoutZone(system.timeFormat(QLocale::LongFormat));
    ShortDateFormat = system.dateFormat(QLocale::ShortFormat);
}

QString FormatLongTime(QTime time)
{
    return QLocale::system().toString(time, LongTimeFormat);
}

QString FormatShortDate(QDate date)
{
    return QLocale::system().toString(date, ShortDateFormat);
}

QString TimeFormatWithoutZone(QString format)
{
    // "t" to "tttt" name the zone; quoted literal text is left alone.
    static const QRegularExpression zone(QStringLiteral("\\s*(?<!')\\bt{1,4}\\b(?!')\\s*"));
    // One space replaces the zone and the blanks around it: "h:mm:ss t AP" becomes "h:mm:ss AP". A
    // zone at the end leaves a space, which trimmed() drops.
    return format.replace(zone, QStringLiteral(" ")).trimmed();
}
