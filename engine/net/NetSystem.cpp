/*
 * Registers the network module as one of the engine's systems.
 */
#include "engine/net/NetSystem.h"

namespace engine::net {

GAPCAR_REGISTER_SYSTEM(NetSystem);

}  // namespace engine::net
