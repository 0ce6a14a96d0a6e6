/*
 * Passes a back press to the manager if one already exists; the null test must stay first in the
 * expression.
 */
#include "vexa/startup/VexaCoreServices.h"

#include "vexa/core/VexaMgr.h"

namespace Zintar {

bool VexaCoreServices::OnBackPressed() {
    Plugins::Vexa::VexaMgr* mgr = Plugins::Vexa::VexaMgr::Existing();
    return mgr != nullptr && mgr->OnBackPressed();
}

}  // namespace Zintar
