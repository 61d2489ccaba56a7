#pragma once

// Takes the decimal separator for number texts from the system's regional
// settings; "." when the system's symbol is not a single ASCII character.
void ReadRegionalSettings();
