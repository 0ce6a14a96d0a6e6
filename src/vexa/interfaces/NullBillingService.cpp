/*
 * Answers the request to start billing with one log line.
 */
#include "vexa/interfaces/NullBillingService.h"

#include "platform/engine/Debug.h"

namespace Zintar {

void NullBillingService::InitBilling() { engine::Debug::Log("Init Billing"); }

}  // namespace Zintar
