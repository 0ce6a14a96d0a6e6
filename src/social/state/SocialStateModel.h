#pragma once
// The player-state model of the social identity, in its least form: it loads
// the "socialState" row and hands out copies (GetState). It offers no change,
// so it never writes the row back and cannot drop what the full row holds.
#include "data/models/StateModel.h"
#include "social/state/SocialStateData.h"

namespace Zintar {

class SocialStateModel final : public StateModel<SocialStateData> {
public:
    using StateModel::StateModel;
};

}  // namespace Zintar
