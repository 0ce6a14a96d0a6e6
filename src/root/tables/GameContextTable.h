#pragma once
// The game context's binding table: run once per process, inside the game
// context's constructor, right after the main context's table. Nearly every
// row is shared with the main context; a few rows change what the main
// context bound before (a re-bound key, a replaced signal binding, a further
// command on a shared signal). Its groups are written by the subsystems'
// rows functions (src/root/rows), waiting rows included.
#include "platform/ioc/Context.h"
#include "root/rows/RowTable.h"

namespace Zintar {

class GameContextTable {
public:
    explicit GameContextTable(ioc::Context& context);

    // The groups in their fixed order, then the rows of its own.
    void StartIoc();

    // Every row written so far, in binding order.
    const RowTable& Rows() const { return table_; }

private:
    RowTable table_;
};

}  // namespace Zintar
