#pragma once

#include <string>

// Angle texts in four units: decimal degrees, degrees/minutes/seconds ("D/M/S"),
// radians and multiples of pi. Each conversion takes a text and returns a new text,
// or throws EConvertError for a text that is not a number and EOverflow for a value
// beyond the range of its precision (see Exceptions.h).

// The decimal separator used for reading and writing number texts; "." until set.
void SetDecimalSeparator(char separator);
char DecimalSeparator();

// Reads a number text in 80-bit extended precision.
long double TextToNumber(const std::string& text);
// Writes a value in general format with 15 significant digits.
std::string NumberToText(long double value);

std::string DegToRad(const std::string& degrees);
std::string DegToDms(const std::string& degrees);
std::string DegToPi(const std::string& degrees);
std::string RadToDeg(const std::string& radians);
std::string RadToDms(const std::string& radians);
std::string RadToPi(const std::string& radians);
std::string DmsToDeg(const std::string& dms);
std::string DmsToRad(const std::string& dms);
std::string DmsToPi(const std::string& dms);
std::string PiToDeg(const std::string& pi);
std::string PiToRad(const std::string& pi);
std::string PiToDms(const std::string& pi);

// The four units, in the converter window's order.
enum class TAngleUnit { Degrees, Dms, Radians, Pi };

// An angle text of one unit as the converter window stores it in another: by the routine between
// them, the text itself in its own unit.
std::string ConvertAngle(const std::string& text, TAngleUnit from, TAngleUnit to);
