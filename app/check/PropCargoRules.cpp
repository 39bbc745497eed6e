#include "app/check/PropRules.h"

namespace check {

void CheckCargoProps(const Checked&, Problems&) {}

}  // namespace check
