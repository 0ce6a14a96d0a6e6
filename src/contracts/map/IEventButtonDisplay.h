#pragma once
// What the event entry view asks of the map's tutorial layer: to show or hide
// the map's event button (the layer decides whether the request has effect).
namespace Zintar {

class IEventButtonDisplay {
public:
    virtual ~IEventButtonDisplay() = default;
    virtual void DisplayEventButton(bool display) = 0;
};

}  // namespace Zintar
