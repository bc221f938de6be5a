#pragma once

#include "driver.h"

namespace crashloop {

// Reopens the store and the download folder after a kill and compares them with the
// journal. Prints one line per failure and a summary; 0 when everything held, 1 otherwise.
int check(const Paths& paths);

} // namespace crashloop
