#pragma once
// The main context's binding table: run once per process, inside the main
// context's constructor, as a fixed sequence of binding groups. Each group is
// written by its subsystem's rows function (src/root/rows); a plain row binds
// a key as a singleton of its own class shared by both contexts, and every
// signal that gets commands is bound that way before its commands attach, so
// they attach to the shared instance.
//
// A row is written once its types exist; until then its rows function lists
// it as waiting (NotYet), in its place.
#include "platform/ioc/Context.h"
#include "root/rows/RowTable.h"
#include "root/rows/KernelValues.h"

namespace Zintar {

class MainContextTable {
public:
    MainContextTable(ioc::Context& context, KernelValues values);

    // The groups in their fixed order, then the rows of its own.
    void StartIoc();

    // Every row written so far, in binding order.
    const RowTable& Rows() const { return table_; }

private:
    RowTable table_;
    KernelValues values_;
};

}  // namespace Zintar
