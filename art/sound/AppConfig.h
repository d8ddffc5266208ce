#pragma once
// The game's configuration table "app.csv": one row per setting, a value for each device class.

#include <string>

namespace art::sound {

// Header row, then the five settings the start-up reads, each with its iPhone 4, iPhone 5 and
// iPad value. Our own placeholders: no real store, analytics or advertising account.
std::string appConfigCsv();

} // namespace art::sound
