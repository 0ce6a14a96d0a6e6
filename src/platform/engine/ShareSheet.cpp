/*
 * Keeps a copy of each request in one list, so the reference from Requests also shows later shares
 * and resets.
 */
#include "platform/engine/ShareSheet.h"

namespace engine {
namespace {

std::vector<ShareRequest>& Recorded() {
    static std::vector<ShareRequest> requests;
    return requests;
}

}  // namespace

void ShareSheet::Share(const ShareRequest& request) { Recorded().push_back(request); }
const std::vector<ShareRequest>& ShareSheet::Requests() { return Recorded(); }
void ShareSheet::ResetForTests() { Recorded().clear(); }

}  // namespace engine
