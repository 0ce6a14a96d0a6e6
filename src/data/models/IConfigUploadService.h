#pragma once
// The model sync's upload of one config row to the server's administration
// path (it refuses outside the editor's upload scene). The model sync
// implements it; the config upload views start one routine per row.
#include <memory>

#include "data/models/IConfigData.h"
#include "platform/engine/Routine.h"

namespace Zintar {

class IConfigUploadService {
public:
    virtual ~IConfigUploadService() = default;
    virtual engine::Routine UploadConfig(std::shared_ptr<const IConfigData> data) = 0;
};

}  // namespace Zintar
