#include "app/check/PropRules.h"

namespace check {

void CheckHurdleProps(const Checked&, Problems&) {}

}  // namespace check
