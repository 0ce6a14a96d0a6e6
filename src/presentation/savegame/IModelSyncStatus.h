#pragma once
// What the save-game checker asks of the model sync: whether the sync flow
// that just finished ended by its time-out.
namespace Zintar {

class IModelSyncStatus {
public:
    virtual ~IModelSyncStatus() = default;
    virtual bool IsTimeOut() const = 0;
};

}  // namespace Zintar
