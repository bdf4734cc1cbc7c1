/*
 * Gives the shared direction its single definition and starting value.
 */
#include "shell/module1.h"

#include <zenthra/engine.h>

namespace Module1 {

std::int64_t which = zenthra::kCorrToCov;

} // namespace Module1
