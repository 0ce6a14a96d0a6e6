#pragma once
// The item template of a generic view list: the template itself, or the
// resource path it is loaded from when the template is missing.
#include <string>

#include "data/records/WidgetRefs.h"

namespace Zintar {

struct TemplateData {
    SceneObjectRef itemTemplate;
    std::string itemTemplatePath;
};

}  // namespace Zintar
