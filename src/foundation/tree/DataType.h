#pragma once

namespace Zintar::Data {

// The kind of a data-tree node.
enum class DataType { String = 0, Number = 1, Object = 2, Array = 3, Boolean = 4, Null = 5 };

const char* ToString(DataType type);

}  // namespace Zintar::Data
