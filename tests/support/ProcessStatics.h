#pragma once
// Every process-wide static of the engine, the platform stand-ins and the SDK
// that a game's run fills, cleared as a new process starts them. Each test
// starts with it (TestMain.cpp); a test that stops its game and starts it
// again in the same process calls it between the two, as a player's restart
// is a new process.
namespace zintar::testing {

void ResetProcessStatics();

}  // namespace zintar::testing
