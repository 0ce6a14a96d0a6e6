/*
 * Logs a fixed text for each call and drops the share arguments; Init sets no state, so
 * ShareWithImage behaves the same without it.
 */
#include "contracts/vexa/NullShareServiceProvider.h"

#include "platform/engine/Debug.h"

namespace Zintar {

void NullShareServiceProvider::Init() { engine::Debug::Log("NullShareServiceProvider - Initialisaion complete"); }

void NullShareServiceProvider::ShareWithImage(const std::string&, const std::string&, const std::string&,
                                              const std::string&) {
    engine::Debug::Log("NullShareServiceProvider - Sharing an image");
}

}  // namespace Zintar
