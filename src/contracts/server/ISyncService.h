#pragma once
// The model sync as the rest of the game holds it: the furthest level stored
// for the server, an upload request and a server-time request.
namespace Zintar {

class ISyncService {
public:
    virtual ~ISyncService() = default;
    // The "maxProgress" value of the sync information.
    virtual int GetMaxProgress() = 0;
    // Stores the number as "maxProgress", whatever was stored before.
    virtual void ReportMaxProgress(int maxProgress) = 0;
    // Asks for an upload of the rows marked Outdated; returns at once.
    virtual void SyncData() = 0;
    // Asks for a server-time request; returns at once. The answer sets the game clock.
    virtual void GetServerTime() = 0;
};

}  // namespace Zintar
