#include "app/check/PropRules.h"

namespace check {

void CheckBreakableProps(const Checked&, Problems&) {}

}  // namespace check
