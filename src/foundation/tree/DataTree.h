#pragma once
// The whole data tree: nodes, parser and writer.
#include "foundation/tree/DataArray.h"
#include "foundation/tree/DataElement.h"
#include "foundation/tree/DataObject.h"
#include "foundation/tree/DataPrimitive.h"
#include "foundation/tree/JsonTokenParser.h"
#include "foundation/tree/NullElement.h"
