#include "app/check/PropRules.h"

namespace check {

void CheckTableProps(const Checked&, Problems&) {}

}  // namespace check
