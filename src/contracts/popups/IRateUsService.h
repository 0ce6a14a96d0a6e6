#pragma once
// Decides when the rate-us prompt is offered.
namespace Zintar {

class IRateUsService {
public:
    virtual ~IRateUsService() = default;
    virtual bool ShouldShowRateUs() = 0;
    virtual void Show() = 0;
};

}  // namespace Zintar
