#pragma once
// The whole data tree: nodes, parser and writer.
#include "data/tree/DataArray.h"
#include "data/tree/DataElement.h"
#include "data/tree/DataObject.h"
#include "data/tree/DataPrimitve.h"
#include "data/tree/JsonTokenParser.h"
#include "data/tree/NullElement.h"
