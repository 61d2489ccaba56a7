#pragma once

#include <QDate>
#include <QString>
#include <QTime>

// Takes the decimal separator for number texts and the time and date formats
// from the system's regional settings; "." as the separator when the system's
// symbol is not a single ASCII character.
void ReadRegionalSettings();

// Hours, minutes and seconds with the regional separator and, on a 12-hour
// clock, the regional marker; no time zone.
QString FormatLongTime(QTime time);
// The regional short date.
QString FormatShortDate(QDate date);

// The long time format with the time zone taken out.
QString TimeFormatWithoutZone(QString format);
