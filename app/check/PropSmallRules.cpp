#include "app/check/PropRules.h"

namespace check {

void CheckSmallProps(const Checked&, Problems&) {}

}  // namespace check
