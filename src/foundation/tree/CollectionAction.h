#pragma once

namespace Zintar::Collections {

// What changed in an observed collection.
enum class CollectionAction { Add = 0, Move = 1, Remove = 2, Replace = 3, Reset = 4 };

}  // namespace Zintar::Collections
